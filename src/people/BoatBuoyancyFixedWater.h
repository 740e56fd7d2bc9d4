// Buoyancy for a body on a flat sea: a splash-down kick on entry, then bobbing that settles from a lively
// motion to a calm one, with a tilt spring and a hard tilt limit.
#pragma once

#include "platform/Component.h"

namespace plat {
class Rigidbody;
}

class BoatBuoyancyFixedWater : public plat::Component {
public:
    static constexpr const char* kTypeName = "BoatBuoyancyFixedWater";

    float waterLevel = -0.04917f;     ///< height of the flat sea
    float floatHeight = 0.f;          ///< rest height above the sea
    float buoyancyStrength = 2.f;     ///< vertical spring, newtons per unit of depth
    float verticalDamping = 0.4f;     ///< newtons per unit of vertical speed
    float entryVelocityDampen = 0.3f; ///< factor on the vertical speed at entry
    float entryUpImpulse = 0.15f;     ///< upward impulse at entry, per unit of mass
    float entryTiltImpulse = 0.8f;    ///< tilt impulse at entry
    float entryAmplitude = 0.03f;     ///< bobbing amplitude just after entry, world units
    float normalAmplitude = 0.01f;    ///< bobbing amplitude once settled
    float entryFrequency = 0.4f;      ///< Hz, just after entry
    float normalFrequency = 0.15f;    ///< Hz, once settled
    float settleDuration = 6.f;       ///< seconds from entry to the settled bobbing
    float tiltStrength = 0.25f;       ///< tilt spring
    float tiltDamping = 0.15f;        ///< tilt damping
    float maxTiltAngle = 10.f;        ///< degrees; hard limit of pitch and roll
    plat::Ref<plat::Rigidbody> rb;    ///< its own body

    NV_FIELDS(waterLevel, floatHeight, buoyancyStrength, verticalDamping, entryVelocityDampen, entryUpImpulse,
              entryTiltImpulse, entryAmplitude, normalAmplitude, entryFrequency, normalFrequency, settleDuration,
              tiltStrength, tiltDamping, maxTiltAngle, rb)
    NV_OPS(EnterWater)

    /// The splash-down: from now on the body floats.
    void EnterWater();
    bool inWater() const { return inWater_; }

    /// An Euler angle read as a signed one: above 180 it is taken 360 lower.
    static float NormalizeEuler(float degrees) { return degrees > 180.f ? degrees - 360.f : degrees; }

protected:
    void onCreate() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const plat::Contact&) override { contactEntry(); }
    void onCollisionStay(const plat::Contact&) override { contactEntry(); }
    void onTriggerEnter(const plat::Contact&) override { contactEntry(); }
    void onTriggerStay(const plat::Contact&) override { contactEntry(); }

private:
    void contactEntry();
    void floatStep(plat::Rigidbody& body);
    void ClampVisualTilt();

    bool inWater_ = false;
    double entryTime_ = 0.0;
    float randomPhase_ = 0.f;
};
