// Places one splatter decal on the mountain straight below it, a second or so after it appears; near the crater
// only while the pressure is low, near the upper marker only while it is high.
#pragma once

#include "platform/Component.h"
#include "platform/Physics.h"

#include <vector>

class MountainDecalSpawner : public plat::Component {
public:
    static constexpr const char* kTypeName = "MountainDecalSpawner";

    std::vector<plat::Ref<plat::GameObject>> decalTemplate;
    /// Length of the downward ray, world units.
    float maxDistance = 100.f;
    /// Layers the ray can hit (bit n for layer n).
    int layerMask = 0;
    /// Places the decal 1 to 4 s after the start instead of 1 to 5 s.
    bool ShortTime = false;
    bool Once = true;
    /// The last ray hit.
    plat::RaycastHit hit;
    /// The objects tagged "DirPoint", and the nearest of them.
    std::vector<plat::Ref<plat::GameObject>> Splatter;
    plat::Ref<plat::GameObject> closest;
    /// Distance from the hit point to the nearest marker, last measured.
    float Dis = 0.f;

    NV_FIELDS(decalTemplate, maxDistance, layerMask, ShortTime, Once, Splatter, closest, Dis)

    /// The pressure from which the crater stays clean and the upper slopes take decals.
    static constexpr float kHighPressure = 330.f;
    /// Distance from the upper marker within which no decal is placed.
    static constexpr float kMarkerClearance = 0.26f;

protected:
    void onStart() override;

private:
    plat::Sequence Place();
    bool allowed(const plat::RaycastHit& h);
};

/// Places decals where its object first touches the mountain, one per contact point.
class DecalSpawner : public plat::Component {
public:
    static constexpr const char* kTypeName = "DecalSpawner";

    std::vector<plat::Ref<plat::GameObject>> decalTemplate;
    bool Once = true;

    NV_FIELDS(decalTemplate, Once)

protected:
    void onCollisionEnter(const plat::Contact& contact) override;
};
