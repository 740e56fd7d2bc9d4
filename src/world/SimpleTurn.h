// Turns steadily about its local back axis each physics step (wheels, propellers, radar).
#pragma once

#include "platform/Component.h"

class SimpleTurn : public plat::Component {
public:
    static constexpr const char* kTypeName = "SimpleTurn";

    float turnspeed = 0.f; ///< degrees per second

    NV_FIELDS(turnspeed)

protected:
    void onPhysicsStep() override;
};
