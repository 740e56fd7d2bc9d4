// Rigid bodies: the values game code reads and writes; the backend simulates them.
#include "platform/Rigidbody.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
constexpr float kMinMass = 1e-4f;
} // namespace

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
    // The velocities are registered through their setters, so values written by way of this table
    // are also checked for being finite and wake the body. "sleeping" has no setter and can only
    // be read.
    c.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("continuousCollision", &Rigidbody::continuousCollision)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity)
        .property("sleeping", &Rigidbody::isSleeping);
}

// Keeps the divisions in add() finite: a mass of zero or below counts as 1e-4, and NaN or infinity
// counts as 1.
float Rigidbody::effectiveMass() const { return std::isfinite(mass) ? std::max(mass, kMinMass) : 1.f; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!finite(v)) {
        log().warning("Rigidbody.setVelocity: a non-finite velocity is ignored");
        return;
    }
    velocity_ = v;
    wake_ = true;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!finite(w)) {
        log().warning("Rigidbody.setAngularVelocity: a non-finite angular velocity is ignored");
        return;
    }
    angularVelocity_ = w;
    wake_ = true;
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    // With an angular velocity of (0, 0, 2), a point one metre along x from the position gains (0,
    // 2, 0) over the linear velocity.
    return velocity_ + glm::cross(angularVelocity_, worldPoint - transform().position());
}

void Rigidbody::add(Vec3 f, ForceMode mode, bool angular) {
    if (!finite(f)) {
        log().warning(std::string("Rigidbody: a non-finite ") + (angular ? "torque" : "force") + " is ignored");
        return;
    }
    // A zero force returns before `any` is set, so it does not mark the body as having something
    // pending.
    if (f == Vec3(0.f)) return;
    Pending& p = pending_;
    if (!angular) {
        // The mass is applied at the time of the call, so a later change of mass does not alter
        // forces already added. With mass 2, a value of 10 adds 5 as Force or Impulse but 10 in
        // the other two modes. Torques are summed undivided, each mode in its own field.
        float m = effectiveMass();
        switch (mode) {
        case ForceMode::Force: p.acceleration += f / m; break;
        case ForceMode::Acceleration: p.acceleration += f; break;
        case ForceMode::Impulse: p.velocityChange += f / m; break;
        case ForceMode::VelocityChange: p.velocityChange += f; break;
        }
    } else {
        switch (mode) {
        case ForceMode::Force: p.torque += f; break;
        case ForceMode::Acceleration: p.angularAcceleration += f; break;
        case ForceMode::Impulse: p.angularImpulse += f; break;
        case ForceMode::VelocityChange: p.angularVelocityChange += f; break;
        }
    }
    p.any = true;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) { add(force, mode, false); }
void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { add(transform().rotation() * force, mode, false); }
void Rigidbody::addTorque(Vec3 torque, ForceMode mode) { add(torque, mode, true); }
void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) { add(transform().rotation() * torque, mode, true); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    // Checked before anything is added. Otherwise the force would be taken while the torque
    // computed from the bad position was refused, leaving half of the request applied.
    if (!finite(position)) {
        log().warning("Rigidbody.addForceAtPosition: a non-finite position is ignored");
        return;
    }
    add(force, mode, false);
    add(glm::cross(position - transform().position(), force), mode, true);
}

// The body is known to the physics world only while enabled; onDisable takes it out again, so the
// two calls must stay paired.
void Rigidbody::onEnable() { world().physics().addBody(*this); }
void Rigidbody::onDisable() { world().physics().removeBody(*this); }

} // namespace plat
