// Move, slow down, then grow.
#include "world/MovementController.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace plat;

// Each frame either travels or grows: travel returns false once the object has stopped, and growth
// starts in that same frame.
void MovementController::onFrame() {
    const float dt = time().deltaTime();
    if (!travel(dt)) transform().setLocalScale(transform().localScale() + Vec3(scaleRate * dt));
    timeElapsed_ += dt;
}

// Whether it moved this frame.
bool MovementController::travel(float dt) {
    const float t = timeElapsed_;
    if (t < 10.f) {
        currentSpeed_ = initialSpeed;
        if (!isMoving_) return false;
    } else {
        if (!isMoving_) return false;
        // The speed falls linearly between 10 s and 20 s: an initialSpeed of 10 is down to 5 at 15
        // s. Clamping keeps it from turning negative after a long frame.
        currentSpeed_ = initialSpeed * (1.f - clamp01((t - 10.f) / 10.f));
        if (currentSpeed_ <= 0.01f) {
            isMoving_ = false;
            currentSpeed_ = 0.f;
            return false;
        }
    }
    transform().translate(kRight * (currentSpeed_ * dt), Space::Self);
    return true;
}
