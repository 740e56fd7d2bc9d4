// A scene-placed turn about the object's own down axis whose speed grows every physics step.
#pragma once

#include "platform/Component.h"

class FanrotateNeg : public plat::Component {
public:
    static constexpr const char* kTypeName = "FanrotateNeg";

    float turnspeed = 0.f; ///< degrees per second

    NV_FIELDS(turnspeed)
protected:
    void onStart() override;
    void onPhysicsStep() override;
};
