// Joints between two bodies (or a body and the world): hinges and cone-twist joints with limits.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace plat {

class Rigidbody;

enum class JointKind { Hinge, ConeTwist };

/// A plain description of a joint, in the joint's own object's local frame.
struct JointDesc {
    JointKind kind = JointKind::Hinge;
    Vec3 anchor{0.f};
    Vec3 axis{1.f, 0.f, 0.f};                     ///< hinge axis, or the cone's twist axis
    Vec3 swingAxis{0.f, 1.f, 0.f};                ///< cone-twist: the first swing axis (made perpendicular to `axis`)
    bool useLimits = false;                       ///< hinge
    float minAngle = 0.f, maxAngle = 0.f;         ///< hinge, degrees
    float swingLimit1 = 45.f, swingLimit2 = 45.f; ///< cone-twist, degrees about the two swing axes
    float twistLimit = 20.f;                      ///< cone-twist, degrees either way about `axis`
    bool enableCollision = false;
    /// Same values throughout.
    bool sameAs(const JointDesc& o) const;
};

/// The base of the joints. A joint links the Rigidbody on its own object to `connectedBody`, or to the world
/// when that is empty. The joint's frame on the other side is fixed from both bodies' poses when the joint
/// forms (when it is enabled and both bodies exist). A joint whose connected body is destroyed breaks for good.
class Joint : public Component {
public:
    static constexpr const char* kTypeName = "Joint";

    Ref<Rigidbody> connectedBody; ///< the other body; empty: the world
    Vec3 anchor{0.f};             ///< the pivot in this object's local space
    Vec3 axis{1.f, 0.f, 0.f};     ///< in this object's local space
    bool enableCollision = false; ///< whether the two linked bodies still collide with each other

    /// The body the joint holds: the Rigidbody on its own object, or nullptr.
    Rigidbody* body() const;
    /// The joint's values for the backend.
    virtual JointDesc jointDesc() const = 0;
    /// Whether the backend holds the joint now.
    bool isFormed() const { return formed_.on; }
    /// Set by the backend (platform internal).
    void setFormed(bool on) { formed_.on = on; }

protected:
    void onEnable() override;
    void onDisable() override;
    /// The values every joint shares.
    JointDesc baseDesc(JointKind kind) const;
    /// The fields every joint class shares.
    template <class T> static void describeJoint(ClassBuilder<T>& c) {
        c.field("connectedBody", static_cast<Ref<Rigidbody> T::*>(&Joint::connectedBody))
            .field("anchor", static_cast<Vec3 T::*>(&Joint::anchor))
            .field("axis", static_cast<Vec3 T::*>(&Joint::axis))
            .field("enableCollision", static_cast<bool T::*>(&Joint::enableCollision));
    }

private:
    // A copy is not formed until the backend forms it.
    struct FormedFlag {
        bool on = false;
        FormedFlag() = default;
        FormedFlag(const FormedFlag&) {}
        FormedFlag& operator=(const FormedFlag&) { return *this; }
    };
    FormedFlag formed_;
};

/// Turns about `axis` only, optionally between `minAngle` and `maxAngle` (degrees, 0 where it formed).
class HingeJoint : public Joint {
public:
    static constexpr const char* kTypeName = "HingeJoint";
    bool useLimits = false;
    float minAngle = 0.f;
    float maxAngle = 0.f;
    /// The shared joint fields, useLimits, minAngle, maxAngle.
    static void describe(ClassBuilder<HingeJoint>& c);
    JointDesc jointDesc() const override;
};

/// A ball joint whose swing stays in a cone and whose twist about `axis` is limited (a shoulder, a hip).
class ConeTwistJoint : public Joint {
public:
    static constexpr const char* kTypeName = "ConeTwistJoint";
    Vec3 swingAxis{0.f, 1.f, 0.f};
    float swingLimit1 = 45.f;
    float swingLimit2 = 45.f;
    float twistLimit = 20.f;
    /// The shared joint fields, swingAxis, swingLimit1, swingLimit2, twistLimit.
    static void describe(ClassBuilder<ConeTwistJoint>& c);
    JointDesc jointDesc() const override;
};

} // namespace plat
