// A rigid body: mass, drag, gravity and kinematic switches, velocities and forces; colliders below it move with it.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace plat {

/// A body simulated by the physics backend. The colliders on its object and on descendants without a body of
/// their own make its shape. Its transform is the truth: code may move it at any time (the body is teleported
/// and keeps its velocity); after each step a dynamic body writes its pose back to its transform.
/// Field changes take effect at the next physics step.
class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";

    float mass = 1.f;          ///< kg (values below 1e-4 count as 1e-4)
    float drag = 0.f;          ///< each step velocity *= 1 / (1 + drag·dt); negative counts as 0
    float angularDrag = 0.05f; ///< the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;        ///< moved only by its transform; pushes dynamic bodies, feels nothing
    float maxAngularVelocity = 50.f; ///< rad/s; the angular speed is clamped to it each step
    bool continuousCollision = true; ///< sweeps small fast bodies so they do not pass through thin colliders
    bool freezeRotation = false;     ///< the simulation never turns it (code still may)

    /// The scene fields, and the velocities and sleeping state as properties.
    static void describe(ClassBuilder<Rigidbody>& c);

    /// Linear velocity in world axes, m/s (what the last step left, or what code set since).
    Vec3 velocity() const { return velocity_; }
    /// Sets the velocity for the next step and wakes the body (a non-finite value is logged and ignored).
    void setVelocity(Vec3 v);
    /// Angular velocity in world axes, rad/s.
    Vec3 angularVelocity() const { return angularVelocity_; }
    /// Sets the angular velocity for the next step and wakes the body.
    void setAngularVelocity(Vec3 w);
    /// The velocity of a world point carried by the body: v + ω × (p − position).
    Vec3 pointVelocity(Vec3 worldPoint) const;

    /// A force in world axes, applied at the next step (kinematic bodies ignore forces).
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// A force in the body's own axes (turned by its rotation now).
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// A torque in world axes; Force and Impulse go through the body's inertia, the other two do not.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A torque in the body's own axes.
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A force in world axes at a world point: the force, plus the torque (p − position) × force.
    void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);

    /// Whether the simulation has put the body to rest (it wakes when touched, moved, pushed or given a velocity).
    bool isSleeping() const { return sleeping_; }
    /// Wakes the body at the next step.
    void wakeUp() { wake_ = true; }

    // ---- backend side (platform internal) ----------------------------------------------------------------
    /// What forces and torques have asked for since the last step, already divided by mass where the mode says.
    struct Pending {
        bool any = false;         ///< first: each step reads it, and rarely the rest
        Vec3 acceleration{0.f};   ///< m/s² for this step
        Vec3 velocityChange{0.f}; ///< m/s, now
        Vec3 torque{0.f};         ///< N·m, through the inertia, for this step
        Vec3 angularAcceleration{0.f};
        Vec3 angularImpulse{0.f}; ///< through the inertia, now
        Vec3 angularVelocityChange{0.f};
    };
    /// The pending forces; the backend clears them once applied.
    const Pending& pending() const { return pending_; }
    /// Forgets the pending forces (the backend, once it applied them).
    void clearPending() { pending_ = {}; }
    /// True once after code set a velocity or asked to wake the body.
    bool takeWake() {
        if (!wake_) return false; // no store: a resting body's line stays clean
        wake_ = false;
        return true;
    }
    /// Stores what the simulation computed.
    void storeState(Vec3 v, Vec3 w, bool sleeping) { velocity_ = v, angularVelocity_ = w, sleeping_ = sleeping; }
    /// The mass the simulation uses.
    float effectiveMass() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void add(Vec3 force, ForceMode mode, bool angular);
    // What the backend reads of every body each step shares a cache line with the fields above; the
    // pending values past their first flag only matter when it is set.
    Vec3 velocity_{0.f};
    Vec3 angularVelocity_{0.f};
    bool wake_ = false;
    bool sleeping_ = false;
    Pending pending_;
};

} // namespace plat
