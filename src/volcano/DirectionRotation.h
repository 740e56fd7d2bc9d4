// A trail spawner on a flying body: shortly after launch it streams chunks, rocks and glow along the flight,
// their speed matched to the body's.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class Rigidbody;
}

class DirectionRotation : public plat::Component {
public:
    static constexpr const char* kTypeName = "DirectionRotation";
    using Templates = std::vector<plat::Ref<plat::GameObject>>;

    /// The flying body (on this object or a parent), found before the first frame.
    plat::Ref<plat::Rigidbody> Mainrb;
    /// Trails; each may be empty.
    Templates TravelChunks;
    Templates TravelRocks;
    Templates TravelGlow;
    /// Own transform, taken before the first frame.
    plat::Ref<plat::Transform> T;
    /// Game seconds; 0 means 0.5. The trails start after half of it.
    float Delay = 0.f;

    NV_FIELDS(Mainrb, TravelChunks, TravelRocks, TravelGlow, T, Delay)
    NV_OPS(SpawnTravelrocks)

    /// Streams the trails along the body's velocity (nothing when it is slower than 0.1).
    void SpawnTravelrocks();

protected:
    void onStart() override;

private:
    void trail(const Templates& list, plat::Vec3 at, plat::Quat r, float low, float high);
};
