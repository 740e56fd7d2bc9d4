// A flying rock: it may catch fire on its way and is removed a few seconds after it was thrown.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class Collider;
class Rigidbody;
} // namespace plat

class RockControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "RockControl";

    /// Not used.
    plat::Ref<plat::Rigidbody> R;
    plat::Ref<plat::Collider> C;
    /// Launch velocity and angular velocity that a GainVelocity copies (world units and radians per second).
    plat::Vec3 Velo{0.f};
    plat::Vec3 VeloA{0.f};
    /// Small fires the rock may start.
    std::vector<plat::Ref<plat::GameObject>> FireTiny;
    /// A huge rock lives 10 s; a smoke ring lights no fire; NoSpawn only lives 10 to 15 s.
    bool HugeRock = false;
    bool SmokeRing = false;
    bool NoSpawn = false;
    /// Not used.
    std::vector<plat::Ref<plat::GameObject>> SmokeRings;

    NV_FIELDS(R, C, Velo, VeloA, FireTiny, HugeRock, SmokeRing, NoSpawn, SmokeRings)
    NV_OPS(StartFire, DeleteRock)

    /// A small fire where the rock is now.
    void StartFire();
    /// Removes the rock 2 s later.
    void DeleteRock();

protected:
    void onStart() override;
};
