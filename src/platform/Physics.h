// Rigid-body physics behind one interface; the frame loop steps it and it delivers contacts.
#pragma once

#include "platform/Math.h"
#include "platform/Ref.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace plat {

class World;
class Collider;

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The nearest hit of a ray.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> object;
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
};

class Physics {
public:
    virtual ~Physics() = default;
    /// One fixed step: move colliders to their transforms, simulate, write poses back, deliver contacts.
    virtual void step(World& world, double dt) = 0;
    /// The nearest collider on layers in `layerMask` along the ray (direction need not be unit length);
    /// a ray that starts inside a collider does not hit that collider.
    virtual std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              std::uint32_t layerMask = kAllLayers, bool hitTriggers = true) = 0;
};

/// No simulation at all: bodies stay where code puts them, no contact is reported and rays hit nothing.
class NullPhysics final : public Physics {
public:
    void step(World&, double) override {}
    std::optional<RaycastHit> raycast(Vec3, Vec3, float, std::uint32_t, bool) override { return std::nullopt; }
};

} // namespace plat
