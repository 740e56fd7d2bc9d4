// The liner's growing pitch: a turn about its own back axis whose speed grows every physics step.
#pragma once

#include "platform/Component.h"

class Fanrotate : public plat::Component {
public:
    static constexpr const char* kTypeName = "Fanrotate";

    float turnspeed = 0.f; ///< current turn speed, degrees per second
    float ValueTurn = 0.f; ///< growth of turnspeed per physics step (the stage markers write it)

    NV_FIELDS(turnspeed, ValueTurn)

protected:
    void onEnable() override;
    void onPhysicsStep() override;

private:
    bool switchedOn_ = false;
};
