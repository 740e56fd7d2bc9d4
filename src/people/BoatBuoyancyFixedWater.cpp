// The flat-sea buoyancy: entry, the settling bob, the tilt torque and the tilt limit.
#include "people/BoatBuoyancyFixedWater.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

#include <cmath>
#include <numbers>

using namespace plat;

namespace {
// Floats a rigid body on a flat sea with forces added at each physics step. Either a contact or
// the step itself finds the body low enough and calls EnterWater, which gives one kick and notes
// the time. From then on each step adds a lift and a tilt torque, then cuts pitch and roll to the
// limit. The time since entry blends the bobbing from its entry values to its normal ones.
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
}

void BoatBuoyancyFixedWater::onCreate() {
    rb = gameObject().getComponent<Rigidbody>();
    randomPhase_ = random().range(0.f, kTwoPi);
}

// A contact counts up to 0.5 above the sea, whatever was touched, while the physics step waits for
// waterLevel itself. Whichever comes first sets inWater_, so the other does not repeat the kick.
void BoatBuoyancyFixedWater::contactEntry() {
    if (!inWater_ && transform().position().y <= waterLevel + 0.5f) EnterWater();
}

void BoatBuoyancyFixedWater::EnterWater() {
    inWater_ = true;
    entryTime_ = time().time();
    Rigidbody* body = rb.get();
    if (!body) return;
    Vec3 v = body->velocity();
    // Damped before the impulse, so the kick keeps its full strength: a fall of -5 becomes -1.5
    // with the default factor.
    v.y *= entryVelocityDampen;
    body->setVelocity(v);
    body->addForce(kUp * (entryUpImpulse * body->effectiveMass()), ForceMode::Impulse);
    const Transform& t = transform();
    const Vec3 tilt = t.right() + t.forward() * random().range(-0.3f, 0.3f);
    const float len = magnitude(tilt);
    const Vec3 axis = len <= 1e-5f ? Vec3(0.f) : tilt / len;
    body->addTorque(axis * entryTiltImpulse, ForceMode::Impulse);
}

void BoatBuoyancyFixedWater::onPhysicsStep() {
    Rigidbody* body = rb.get();
    if (!body) return; // nothing to float
    if (!inWater_) {
        if (transform().position().y <= waterLevel) EnterWater();
        return;
    }
    floatStep(*body);
    ClampVisualTilt();
}

void BoatBuoyancyFixedWater::floatStep(Rigidbody& body) {
    const Transform& t = transform();
    const double now = time().time();
    // Goes from 0 at entry to 1 once settled. With the defaults, 3 s after entry gives 0.5, so a
    // is 0.02 and f is 0.275. The lower bound keeps a settleDuration of 0 from dividing by zero.
    const float e = clamp01(static_cast<float>(now - entryTime_) / std::max(settleDuration, 1e-4f));
    const float a = entryAmplitude + e * (normalAmplitude - entryAmplitude);
    const float f = entryFrequency + e * (normalFrequency - entryFrequency);
    const float p = kTwoPi * f * static_cast<float>(now + randomPhase_);

    const float y = t.position().y;
    // The bob has the same factor as the spring, so it acts like a rest height that moves up and
    // down by a.
    const float lift = buoyancyStrength * (waterLevel + floatHeight - y) - verticalDamping * body.velocity().y +
                       buoyancyStrength * a * std::sin(p);
    body.addForce(kUp * lift, ForceMode::Force);

    const Vec3 euler = t.localEulerAngles();
    const float pitch = glm::radians(clamp(NormalizeEuler(euler.x), -180.f, 180.f));
    const float roll = glm::radians(clamp(NormalizeEuler(euler.z), -180.f, 180.f));
    const float w = kTwoPi * a * f * std::cos(p);
    Vec3 torque = 0.4f * w * t.forward() - 0.1f * std::abs(w) * t.right() - tiltDamping * body.angularVelocity() -
                  tiltStrength * Vec3(pitch, 0.f, roll);
    const float limit = std::max(10.f * tiltStrength, 5.f);
    const float len = magnitude(torque);
    // Scaling the whole vector keeps the torque's axis. With the default tiltStrength the limit is
    // 5.
    if (len > limit) torque *= limit / len;
    body.addTorque(torque, ForceMode::Force);
}

void BoatBuoyancyFixedWater::ClampVisualTilt() {
    Transform& t = transform();
    const Vec3 e = t.localEulerAngles();
    // The angles are made signed first: 340 is read as -20 and cut to -10, where a plain clamp
    // would turn it to +10.
    t.setLocalEulerAngles(Vec3(clamp(NormalizeEuler(e.x), -maxTiltAngle, maxTiltAngle), e.y,
                               clamp(NormalizeEuler(e.z), -maxTiltAngle, maxTiltAngle)));
}
