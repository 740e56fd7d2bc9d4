// The Bullet backend's joints: hinges and cone-twist joints formed once both bodies exist.
#include "platform/GameObject.h"
#include "platform/backend/bullet/BulletState.h"

#include <algorithm>
#include <cmath>

namespace plat::bullet {

namespace {

Vec3 unitOr(Vec3 v, Vec3 fallback) {
    float l = glm::length(v);
    return (l > 1e-6f && std::isfinite(l)) ? v / l : fallback;
}

/// Some unit vector perpendicular to `a`.
Vec3 perpendicular(Vec3 a) {
    Vec3 t = std::fabs(a.x) < 0.9f ? kRight : kUp;
    return glm::normalize(glm::cross(a, t));
}

/// A frame whose axis `column` is `main` and whose next axis is as close to `second` as it can be.
btMatrix3x3 frameWith(int column, Vec3 main, Vec3 second) {
    Vec3 s = second - main * glm::dot(second, main);
    s = glm::length(s) > 1e-5f ? glm::normalize(s) : perpendicular(main);
    Vec3 third = glm::cross(main, s);
    Vec3 axes[3];
    axes[column] = main;
    axes[(column + 1) % 3] = s;
    axes[(column + 2) % 3] = third;
    return btMatrix3x3(axes[0].x, axes[1].x, axes[2].x, axes[0].y, axes[1].y, axes[2].y, axes[0].z, axes[1].z,
                       axes[2].z);
}

float radians(float degrees) { return std::isfinite(degrees) ? glm::radians(degrees) : 0.f; }

} // namespace

void BulletState::syncJoints() {
    for (auto it = joints.begin(); it != joints.end();) {
        JointRec& rec = *(it++)->second;
        Joint* j = rec.ref.get();
        if (!j) {
            dropJoint(rec);
            continue;
        }
        BodyRec* a = bodyOf(j->body());
        if (a && !a->body) a = nullptr;
        Rigidbody* other = j->connectedBody.get();
        // Set once but gone now: the joint is broken until it is given another body.
        bool broken = !other && j->connectedBody.slot().generation != 0;
        BodyRec* b = bodyOf(other);
        if (b && !b->body) b = nullptr;
        JointDesc desc = j->jointDesc();
        if (rec.constraint && (rec.a != a || rec.b != b || !desc.sameAs(rec.desc))) unformJoint(rec);
        j->setFormed(rec.constraint != nullptr);
        if (rec.constraint || broken || !a || (other && !b) || a == b) continue;
        // Its pivot would carry the bodies out of range at every step; it waits for a finite one.
        if (!std::isfinite(desc.anchor.x) || !std::isfinite(desc.anchor.y) || !std::isfinite(desc.anchor.z)) {
            if (!rec.warned)
                warn(j->typeName() + " on '" + j->gameObject().path() +
                     "' has an anchor that is not a finite number; it is not formed");
            rec.warned = true;
            continue;
        }
        formJoint(rec, *j, *a, b);
        j->setFormed(rec.constraint != nullptr);
    }
}

void BulletState::formJoint(JointRec& rec, Joint& j, BodyRec& a, BodyRec* b) {
    JointDesc d = j.jointDesc();
    rec.desc = d;
    Vec3 anchor = d.anchor * a.ref->transform().lossyScale();
    Vec3 axis = unitOr(d.axis, kRight);
    btTransform frameA;
    frameA.setOrigin(toBt(anchor));
    // Bullet hinges turn about their frame's z axis; cone-twist joints twist about x.
    if (d.kind == JointKind::Hinge) frameA.setBasis(frameWith(2, axis, perpendicular(axis)));
    else frameA.setBasis(frameWith(0, axis, unitOr(d.swingAxis, perpendicular(axis))));
    btRigidBody& ra = *a.body;
    std::unique_ptr<btTypedConstraint> c;
    if (d.kind == JointKind::Hinge) {
        std::unique_ptr<btHingeConstraint> h;
        if (b) {
            btTransform frameB = b->body->getWorldTransform().inverse() * ra.getWorldTransform() * frameA;
            h = std::make_unique<btHingeConstraint>(ra, *b->body, frameA, frameB, false);
        } else {
            h = std::make_unique<btHingeConstraint>(ra, frameA, false);
        }
        if (d.useLimits)
            h->setLimit(radians(std::min(d.minAngle, d.maxAngle)), radians(std::max(d.minAngle, d.maxAngle)));
        c = std::move(h);
    } else {
        std::unique_ptr<btConeTwistConstraint> ct;
        if (b) {
            btTransform frameB = b->body->getWorldTransform().inverse() * ra.getWorldTransform() * frameA;
            ct = std::make_unique<btConeTwistConstraint>(ra, *b->body, frameA, frameB);
        } else {
            ct = std::make_unique<btConeTwistConstraint>(ra, frameA);
        }
        ct->setLimit(radians(std::max(0.f, d.swingLimit1)), radians(std::max(0.f, d.swingLimit2)),
                     radians(std::max(0.f, d.twistLimit)));
        c = std::move(ct);
    }
    ++shapeEpoch;
    world.addConstraint(c.get(), !d.enableCollision);
    rec.constraint = std::move(c);
    rec.a = &a;
    rec.b = b;
    ra.activate(true);
    if (b) b->body->activate(true);
}

void BulletState::unformJoint(JointRec& rec) {
    ++shapeEpoch;
    if (rec.constraint) {
        world.removeConstraint(rec.constraint.get());
        // A body that slept hanging by the joint would hang on where it was: it wakes and falls.
        for (BodyRec* side : {rec.a, rec.b})
            if (side && side->body && !side->body->isActive()) side->body->activate(true);
    }
    rec.constraint.reset();
    rec.a = rec.b = nullptr;
    if (Joint* j = rec.ref.get()) j->setFormed(false);
}

} // namespace plat::bullet
