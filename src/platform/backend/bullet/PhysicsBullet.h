// The physics backend on Bullet: bodies, colliders, joints, contacts and ray casts of one world.
#pragma once

#include "platform/Physics.h"

#include <memory>

namespace plat {

namespace bullet {
struct BulletState;
}

/// Simulates the world's Rigidbody, Collider and Joint components with Bullet (single precision).
///
/// Rules it keeps, beyond the Physics interface:
/// - Before each step every collider, body and joint whose transform, values or enabled state changed is
///   brought up to date; after the step dynamic bodies write their world poses to their transforms.
/// - Gravity, forces and drag are applied by the backend (v *= 1 / (1 + drag·dt) after the forces); Bullet's own
///   damping is off. Bodies fall asleep after resting about 2 s below 0.1 m/s and 0.1 rad/s.
/// - Contacts are tracked per collider pair. Enter, stay and exit are delivered after the step to both colliders'
///   objects (and, for collisions, to the body's object of a child collider, once). A collision pair counts as
///   touching within 0.01 m; a trigger pair while it overlaps.
/// - A pair whose collider is switched off, hidden or destroyed gets its exit at the next step, delivered to
///   whichever side is still active; switching a collider's trigger flag ends its pairs (exit) and starts them
///   again as the other kind (enter).
/// - Install it before loading the scene: components join it when they are enabled.
class PhysicsBullet final : public Physics {
public:
    PhysicsBullet();
    ~PhysicsBullet() override;
    PhysicsBullet(const PhysicsBullet&) = delete;
    PhysicsBullet& operator=(const PhysicsBullet&) = delete;

    void step(World& world, double dt) override;
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                      bool hitTriggers) override;
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                       bool hitTriggers) override;

    void addBody(Rigidbody& rb) override;
    void removeBody(Rigidbody& rb) override;
    void addCollider(Collider& c) override;
    void removeCollider(Collider& c) override;
    void addJoint(Joint& j) override;
    void removeJoint(Joint& j) override;

    /// Counts of what the backend holds now, for tests and benchmarks.
    int bodyCount() const;
    int colliderCount() const;
    int formedJointCount() const;
    int touchingPairCount() const;

private:
    std::unique_ptr<bullet::BulletState> state_;
};

} // namespace plat
