// Rigid-body physics behind one interface; the frame loop steps it and it delivers contacts.
#pragma once

#include "platform/Math.h"
#include "platform/Ref.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace plat {

class World;
class Collider;
class Rigidbody;
class Joint;

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// The default pull of the world, in m/s².
inline constexpr Vec3 kDefaultGravity{0.f, -9.81f, 0.f};

/// How a force or torque given to a body turns into a change of its velocity.
enum class ForceMode {
    Force,          ///< continuous force: Δv = F·dt/m (torque: Δω = I⁻¹·τ·dt)
    Acceleration,   ///< continuous acceleration, mass ignored: Δv = F·dt
    Impulse,        ///< instant impulse: Δv = F/m (torque: Δω = I⁻¹·τ)
    VelocityChange, ///< instant velocity change, mass ignored: Δv = F
};

/// The nearest hit of a ray.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> object; ///< the hit collider's object
    Ref<Rigidbody> body;    ///< the hit collider's body, when it has one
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
    /// a ray that starts inside a collider does not hit that collider. Rays see colliders where the last
    /// step left them (colliders switched on since then where they are now).
    virtual std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              std::uint32_t layerMask = kAllLayers, bool hitTriggers = true) = 0;
    /// Every collider the ray meets, nearest first (one hit per collider).
    virtual std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                               float maxDistance = std::numeric_limits<float>::infinity(),
                                               std::uint32_t layerMask = kAllLayers, bool hitTriggers = true) {
        (void)origin, (void)direction, (void)maxDistance, (void)layerMask, (void)hitTriggers;
        return {};
    }

    // ---- world settings ---------------------------------------------------------------------------------
    /// Sets whether colliders on layers a and b touch and report contacts (both orders); all pairs do by default.
    void setLayerCollision(int a, int b, bool collide);
    /// Whether layers a and b collide (false for a layer outside 0..31).
    bool layersCollide(int a, int b) const;
    /// The layers that layer `layer` collides with, as a bit mask.
    std::uint32_t layerCollisionMask(int layer) const;
    /// Bumped by every change of the layer matrix, so a backend can refilter its pairs.
    std::uint64_t layerMatrixVersion() const { return layerVersion_; }
    /// The acceleration every body that uses gravity gets (default (0, -9.81, 0)).
    Vec3 gravity() const { return gravity_; }
    /// Sets the gravity (a non-finite value is ignored).
    void setGravity(Vec3 g);

    // ---- the registry that bodies, colliders and joints join while they are enabled (platform internal) ------
    /// Called by Rigidbody, Collider and Joint from their enabled and disabled hooks; the backend builds its
    /// objects at the next step (or ray cast) and forgets them on leave.
    virtual void addBody(Rigidbody&) {}
    /// The body leaves: the backend drops it now; its colliders become static at the next step.
    virtual void removeBody(Rigidbody&) {}
    /// A collider joins (built at the next step or ray cast).
    virtual void addCollider(Collider&) {}
    /// The collider leaves: the backend drops it now; its pairs exit at the next step.
    virtual void removeCollider(Collider&) {}
    /// A joint joins (formed once both its bodies exist).
    virtual void addJoint(Joint&) {}
    /// The joint leaves and lets its bodies go.
    virtual void removeJoint(Joint&) {}

private:
    std::array<std::uint32_t, 32> layerMasks_ = filledMasks();
    std::uint64_t layerVersion_ = 1;
    Vec3 gravity_ = kDefaultGravity;
    static std::array<std::uint32_t, 32> filledMasks() {
        std::array<std::uint32_t, 32> m{};
        m.fill(kAllLayers);
        return m;
    }
};

} // namespace plat
