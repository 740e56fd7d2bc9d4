// A sea-level splash point that removes itself where the mountain stands above it.
#pragma once

#include "platform/Component.h"
#include "platform/Physics.h"

class SplashPos : public plat::Component {
public:
    static constexpr const char* kTypeName = "SplashPos";

    /// Layers the upward ray can hit.
    int layerMask = 0;
    /// The last ray hit and the ray's origin.
    plat::RaycastHit hit;
    plat::Vec3 v3{0.f};

    NV_FIELDS(layerMask, v3)

    /// Height the ray starts from, just under the sea surface, and its length.
    static constexpr float kSeaLevel = -0.044f;
    static constexpr float kReach = 70.f;

protected:
    void onStart() override;
};
