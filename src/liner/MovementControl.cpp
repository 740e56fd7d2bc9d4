// The free-fly rig.
#include "liner/MovementControl.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

using namespace plat;

namespace {
// Moves a rig from a single store, power, which boosting fills and drag drains. onPhysicsStep
// first lets decay add or take power, then, while more than 1 is left, removes drag and hands over
// to drift or, in free-fly mode, to fly. FreeFlyMode switches the mode, and AddSpeed and SpeedDown
// turn the boost on and off.
constexpr float kPowerStep = 0.4f;
constexpr float kBoostFactor = 100.f;
constexpr double kArrowSeconds = 12.0;
} // namespace

void MovementControl::onStart() {
    T = &transform();
    Speedup = false;
    FreeFly = true;
    // FreeFlyMode flips the flag, so setting it to true first makes the rig start outside free-fly
    // mode, with the arrow hidden and the rotation reset.
    FreeFlyMode();
    power = random().range(powermin, powermax);
}

void MovementControl::FreeFlyMode() {
    FreeFly = !FreeFly;
    if (FreeFly) {
        show(Glow, true);
        show(GreenArrow, true);
        callLater(&MovementControl::DisableArrows, kArrowSeconds);
        if (Animator* a = CanvasObj.get()) a->play("SitPos");
    } else {
        show(Glow, false);
        show(GreenArrow, false);
        if (Transform* self = T.get()) self->setRotation(identityQuat());
    }
}

void MovementControl::Addforce() { power += kPowerStep; }

void MovementControl::AddSpeed() {
    Speedup = true;
    EXspeed2 = kBoostFactor;
}

void MovementControl::AddSpeed2() { AddSpeed(); }

// power is kept, so the rig coasts until the drain brings it down to 1.
void MovementControl::SpeedDown() {
    Speedup = false;
    EXspeed2 = 0.f;
}

void MovementControl::DisableArrows() { show(GreenArrow, false); }

void MovementControl::onPhysicsStep() {
    Transform* self = T.get();
    if (!self) return;
    const float dt = time().deltaTime();
    const Transform* camera = CamTrans.get();
    decay(*self, dt);
    if (power <= 1.f) return;
    // Drag of 1% plus 0.02: at 25 it takes 0.27 a step. Against the boost's 0.4 per step, power
    // settles near 37.6.
    power -= power / 100.f + 0.02f;
    if (!FreeFly) drift(*self, camera, dt);
    else fly(*self, camera, dt);
}

void MovementControl::decay(Transform& self, float dt) {
    if (Speedup) {
        power += kPowerStep;
    } else if (power > 0.f) {
        power -= 0.1f;
        // In free-fly mode the rig levels out toward the camera's heading as it slows.
        if (FreeFly && CamTrans)
            self.setRotation(
                nlerp(self.rotation(), quatFromEuler({0.f, CamTrans->eulerAngles().y, 0.f}), dt * power / 25.f));
    }
}

void MovementControl::drift(Transform& self, const Transform* camera, float dt) {
    if (!camera) return;
    self.translate(camera->forward() * (power / 25.f * dt), Space::Self);
}

void MovementControl::fly(Transform& self, const Transform* camera, float dt) {
    if (Rigidbody* body = Rig.get()) {
        const float factor = (speed + EXspeed1 + EXspeed2) * dt;
        body->addRelativeForce(Vec3{0.f, power / 3.f, power * 1.9f} * factor, ForceMode::Force);
    }
    if (Speedup && camera) self.setRotation(nlerp(self.rotation(), camera->rotation(), dt * power / 50.f));
}
