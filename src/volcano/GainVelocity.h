// A thrown body that takes its launch velocity from a rock's settings when a scene event says so, and that
// stops and goes after 10 s.
#pragma once

#include "platform/Component.h"

namespace plat {
class Rigidbody;
}

class GainVelocity : public plat::Component {
public:
    static constexpr const char* kTypeName = "GainVelocity";

    /// The object whose RockControl holds the velocities.
    plat::Ref<plat::GameObject> Main;
    /// The copied velocity and angular velocity.
    plat::Vec3 V{0.f};
    plat::Vec3 VA{0.f};
    /// Has no effect on the launch.
    bool DoubleVel = false;
    /// A travelling rock: its collider comes on after 2.4 s and its launch is faster and randomised.
    bool Travelrocks = false;
    /// Own body, taken before the first frame.
    plat::Ref<plat::Rigidbody> GR;

    NV_FIELDS(Main, V, VA, DoubleVel, Travelrocks, GR)
    NV_OPS(AppleV, EnCol, DestroyRocks)

    /// Launches the body with the rock's velocities.
    void AppleV();
    void EnCol();
    /// Stops the body, turns its collider into a trigger and removes it 4 s later.
    void DestroyRocks();

protected:
    void onStart() override;
};
