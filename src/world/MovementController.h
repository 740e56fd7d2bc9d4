// Travels along its local right at a steady speed for 10 s, slows to a stop over the next 10 s, then grows
// without end (a drifting cloud of smoke or steam).
#pragma once

#include "platform/Component.h"

class MovementController : public plat::Component {
public:
    static constexpr const char* kTypeName = "MovementController";

    float initialSpeed = 10.f; ///< units per second along its local right
    float scaleRate = 0.1f;    ///< growth of each local scale axis per second once stopped

    NV_FIELDS(initialSpeed, scaleRate)

    float currentSpeed() const { return currentSpeed_; }
    bool isMoving() const { return isMoving_; }

protected:
    void onStart() override { currentSpeed_ = initialSpeed; }
    void onFrame() override;

private:
    bool travel(float dt);

    float currentSpeed_ = 0.f;
    float timeElapsed_ = 0.f;
    bool isMoving_ = true;
};
