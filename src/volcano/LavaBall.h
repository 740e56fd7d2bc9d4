// A lava bomb: it cracks the ground where it lands, leaves its smoke trails behind, slows and fades on the
// mountain, splashes and shrinks away on the sea, and sets trees it hits on fire.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class Rigidbody;
}

class LavaBall : public plat::Component {
public:
    static constexpr const char* kTypeName = "LavaBall";
    using Templates = std::vector<plat::Ref<plat::GameObject>>;

    /// No splat on the sea.
    bool noSplat = false;
    /// The bomb goes at its first mountain contact.
    bool HugeChunk = false;
    /// Splats left on the sea.
    Templates LavaSplatwater;
    /// Velocity and angular velocity recorded 2 s and 5 s after set-up (world units and radians per second).
    plat::Vec3 Vel{0.f};
    plat::Vec3 Velang{0.f};
    /// Smoke trails that stay in the world when the bomb lands; each is let go only after the one before.
    plat::Ref<plat::GameObject> Smoke1;
    plat::Ref<plat::GameObject> Smoke2;
    plat::Ref<plat::GameObject> Smoke3;
    /// Not used.
    plat::Ref<plat::GameObject> TravleChuncks;
    Templates GroundGoo;
    bool Once = true;
    bool SpawnRocks = false;
    /// The ground-hit effect at the contact point and the crack at the bomb.
    Templates GroundHits;
    Templates RockCrack;
    /// The bomb may still leave its ground hit or water splat.
    bool Once2 = true;
    /// Distance to the blast point at the last mountain contact, world units.
    float Dis = 0.f;
    /// The blast point ("FINALblastPoint"), looked up at each mountain contact.
    plat::Ref<plat::Transform> SpawnPoint;
    /// Own transform and body, taken before the first frame.
    plat::Ref<plat::Transform> T;
    plat::Ref<plat::Rigidbody> RD;

    NV_FIELDS(noSplat, HugeChunk, LavaSplatwater, Vel, Velang, Smoke1, Smoke2, Smoke3, TravleChuncks, GroundGoo, Once,
              SpawnRocks, GroundHits, RockCrack, Once2, Dis, SpawnPoint, T, RD)
    NV_OPS(GetV0, GetV1, GetV2, DisableCollider)

    void GetV0();
    /// Two seconds after set-up: records the velocities and asks again 3 s later.
    void GetV1();
    void GetV2();
    /// A landed bomb stops, its collider turns into a trigger, and it goes 3.5 s later.
    void DisableCollider();

    /// A contact this close to the blast point, in world units, removes the bomb at once.
    static constexpr float kBlastPointReach = 0.15f;

protected:
    void onStart() override;
    void onCollisionEnter(const plat::Contact& contact) override;

private:
    void onMountain(const plat::Contact& contact);
    void onSea(const plat::Contact& contact);
    void releaseSmoke();
    void recordVelocity();
    plat::Sequence Shrink();
};
