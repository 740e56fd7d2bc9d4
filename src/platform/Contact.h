// What a trigger or collision hook is told about the other side of a contact.
#pragma once

#include "platform/Math.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

namespace plat {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f}; ///< points from the other collider toward this one
    float separation = 0.f;
};

struct Contact {
    Ref<Collider> collider;     ///< the other collider
    Ref<GameObject> object;     ///< the other collider's object
    std::string tag;            ///< the other collider's object's tag
    Ref<Rigidbody> body;        ///< the other collider's body, when it has one
    Ref<Collider> thisCollider; ///< the collider on this side
    Vec3 relativeVelocity{0.f};
    std::vector<ContactPoint> points; ///< collisions only, ordered
    /// The other object, or nullptr when it is gone.
    GameObject* gameObject() const { return object.get(); }
    bool compareTag(std::string_view t) const { return tag == t; }
};

} // namespace plat
