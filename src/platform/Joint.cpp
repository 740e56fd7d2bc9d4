// Joints: their scene fields and the descriptions the backend forms them from.
#include "platform/Joint.h"

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace plat {

// Turns the scene fields of joints into JointDesc values. Enabling a joint registers it with the
// world's physics and disabling it takes it out; jointDesc() builds the description from the
// current fields, with baseDesc filling the shared part and each subclass adding its own limits.
// sameAs compares floats exactly, so even the smallest edit makes two descriptions differ.
bool JointDesc::sameAs(const JointDesc& o) const {
    return kind == o.kind && anchor == o.anchor && axis == o.axis && swingAxis == o.swingAxis &&
           useLimits == o.useLimits && minAngle == o.minAngle && maxAngle == o.maxAngle &&
           swingLimit1 == o.swingLimit1 && swingLimit2 == o.swingLimit2 && twistLimit == o.twistLimit &&
           enableCollision == o.enableCollision;
}

// Looked up on each call rather than kept, so the result follows the components the object has
// now.
Rigidbody* Joint::body() const { return gameObject().getComponent<Rigidbody>(); }

void Joint::onEnable() { world().physics().addJoint(*this); }
void Joint::onDisable() { world().physics().removeJoint(*this); }

// connectedBody is not copied, so linking another body does not show up in sameAs.
JointDesc Joint::baseDesc(JointKind kind) const {
    JointDesc d;
    d.kind = kind;
    d.anchor = anchor;
    d.axis = axis;
    d.enableCollision = enableCollision;
    return d;
}

void HingeJoint::describe(ClassBuilder<HingeJoint>& c) {
    describeJoint(c);
    c.field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .field("maxAngle", &HingeJoint::maxAngle);
}

// The swing and twist values keep their JointDesc defaults, so they never make two hinges differ.
JointDesc HingeJoint::jointDesc() const {
    JointDesc d = baseDesc(JointKind::Hinge);
    d.useLimits = useLimits;
    d.minAngle = minAngle;
    d.maxAngle = maxAngle;
    return d;
}

void ConeTwistJoint::describe(ClassBuilder<ConeTwistJoint>& c) {
    describeJoint(c);
    c.field("swingAxis", &ConeTwistJoint::swingAxis)
        .field("swingLimit1", &ConeTwistJoint::swingLimit1)
        .field("swingLimit2", &ConeTwistJoint::swingLimit2)
        .field("twistLimit", &ConeTwistJoint::twistLimit);
}

JointDesc ConeTwistJoint::jointDesc() const {
    JointDesc d = baseDesc(JointKind::ConeTwist);
    d.swingAxis = swingAxis;
    d.swingLimit1 = swingLimit1;
    d.swingLimit2 = swingLimit2;
    d.twistLimit = twistLimit;
    return d;
}

} // namespace plat
