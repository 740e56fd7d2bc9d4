// Colliders: their scene fields and the shape descriptions the backend builds from.
#include "platform/Collider.h"

#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace plat {

// Registers colliders with their world's physics while they are enabled, and describes each shape
// as a ShapeDesc that names its kind and fills the fields this kind uses. Every describe first
// registers the shared collider fields through describeCollider, then its own. attachedRigidbody
// climbs from the collider's own object towards the root and returns the nearest body that is
// enabled and active, so a body switched off is passed over in favour of one further up.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::onEnable() { world().physics().addCollider(*this); }
void Collider::onDisable() { world().physics().removeCollider(*this); }

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    describeCollider(c);
    c.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = ColliderShape::Box;
    d.center = center;
    d.size = size;
    return d;
}

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    describeCollider(c);
    c.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = ColliderShape::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    describeCollider(c);
    c.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .enumField("direction", &CapsuleCollider::direction, {"X", "Y", "Z"});
}

// Sizes are passed on as they stand in the fields; neither scale nor limits are applied at this
// point.
ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = ColliderShape::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

void MeshCollider::describe(ClassBuilder<MeshCollider>& c) {
    describeCollider(c);
    c.field("convex", &MeshCollider::convex)
        .field("mesh", &MeshCollider::mesh)
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices);
}

ShapeDesc MeshCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = convex ? ColliderShape::ConvexMesh : ColliderShape::TriangleMesh;
    // A mesh asset wins over the collider's own lists. Exactly one of indices32 and indices is
    // filled, depending on the source.
    if (mesh) {
        // These are pointers, not copies, so the mesh, or this collider in the other branch, has
        // to outlive the use of the description.
        d.vertices = &mesh->positions;
        d.indices32 = &mesh->indices;
        d.meshAsset = mesh.get();
        d.meshVersion = mesh->version();
    } else {
        d.vertices = &vertices;
        d.indices = &indices;
        d.meshVersion = meshVersion_;
    }
    return d;
}

void MeshCollider::setMesh(std::vector<Vec3> points, std::vector<int> triangles) {
    vertices = std::move(points);
    indices = std::move(triangles);
    // The count is what marks the lists as changed in shapeDesc; writing to vertices or indices
    // directly leaves it as it was.
    ++meshVersion_;
}

void PlaneCollider::describe(ClassBuilder<PlaneCollider>& c) { describeCollider(c); }

ShapeDesc PlaneCollider::shapeDesc() const {
    ShapeDesc d;
    d.shape = ColliderShape::Plane;
    return d;
}

} // namespace plat
