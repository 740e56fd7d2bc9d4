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
///   brought up to date (static and kinematic ones teleported, dynamic ones teleported keeping their velocity);
///   after the step dynamic bodies write their world poses to their transforms, parents before children.
/// - Gravity, forces and drag are applied by the backend: v = (v + g·dt + forces) / (1 + drag·dt), then the
///   angular speed is clamped; Bullet's own damping is off. Bodies fall asleep after resting about 2 s below
///   0.1 m/s and 0.1 rad/s, and wake when touched, moved, pushed, when what they rest on moves or goes (or
///   leaves their layers), when a joint lets go of them or when their gravity is switched on. A kinematic
///   body let go starts from rest unless code gave it a velocity while it was held.
/// - A body's solid colliders form its shape; its triggers are objects of their own that ride along. A body
///   with one collider on its own object (no offset) is swept against fast motion; compound bodies are not.
/// - Contacts are tracked per collider pair. A solid pair touches within 0.01 m, a trigger pair while it
///   overlaps. Enter, stay and exit are delivered after the step, in pair order, to both colliders' objects
///   and, for collisions, to the body's object of a child collider (once). Objects whose components are all
///   physics classes are skipped (those classes answer no hook).
/// - A pair whose collider is switched off, hidden or destroyed gets its exit at the next step, delivered to
///   whichever side is still active; switching a collider's trigger flag ends its pairs (exit) and starts them
///   again as the other kind (enter).
/// - Layers: a pair of layers switched off never reports; a body's solid colliders push with the union of
///   their layers.
/// - Rays: convex shapes are not hit from inside, planes not from below; triangle meshes are two-sided.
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
