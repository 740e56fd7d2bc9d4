// Colliders: box, sphere, capsule, mesh (convex or static triangles) and plane, solid or trigger.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class Rigidbody;
class Mesh;

enum class ColliderShape { Box, Sphere, Capsule, ConvexMesh, TriangleMesh, Plane };

/// A local axis of an object (a capsule's length runs along it).
enum class Axis { X, Y, Z };

/// A plain description of a collider's shape in its object's local frame; the object's scale applies on top.
struct ShapeDesc {
    ColliderShape shape = ColliderShape::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};                                        ///< box: full edge lengths
    float radius = 0.5f;                                   ///< sphere, capsule
    float height = 2.f;                                    ///< capsule: end to end, caps included
    Axis direction = Axis::Y;                              ///< capsule
    const std::vector<Vec3>* vertices = nullptr;           ///< meshes: points in local space
    const std::vector<int>* indices = nullptr;             ///< triangle meshes: three per triangle
    const std::vector<std::uint32_t>* indices32 = nullptr; ///< or these, from a mesh asset
    const void* meshAsset = nullptr;                       ///< which asset, when one is used
    std::uint64_t meshVersion = 0;
    /// Same shape values (meshes compare by size and version, not point by point).
    bool sameAs(const ShapeDesc& o) const {
        auto count = [](const auto* v) { return v ? v->size() : std::size_t{0}; };
        return shape == o.shape && center == o.center && size == o.size && radius == o.radius && height == o.height &&
               direction == o.direction && count(vertices) == count(o.vertices) && count(indices) == count(o.indices) &&
               count(indices32) == count(o.indices32) && meshAsset == o.meshAsset && meshVersion == o.meshVersion;
    }
};

/// The base of every collider. The component's enabled flag is the collider's; `isTrigger` may change at
/// any time (both take effect at the next step). A collider belongs to the nearest enabled Rigidbody on its
/// object or an ancestor; without one it is static. Its layer is its object's layer.
class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";

    bool isTrigger = false; ///< overlaps are reported as trigger contacts and nothing is pushed

    /// The body this collider belongs to, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    /// The shape the backend builds.
    virtual ShapeDesc shapeDesc() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    /// The fields every collider class shares.
    template <class T> static void describeCollider(ClassBuilder<T>& c) {
        c.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    }
};

/// A box of `size` around `center`.
class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    Vec3 center{0.f};
    Vec3 size{1.f};
    /// isTrigger, center, size.
    static void describe(ClassBuilder<BoxCollider>& c);
    ShapeDesc shapeDesc() const override;
};

/// A sphere; under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    Vec3 center{0.f};
    float radius = 0.5f;
    /// isTrigger, center, radius.
    static void describe(ClassBuilder<SphereCollider>& c);
    ShapeDesc shapeDesc() const override;
};

/// A capsule `height` long end to end (never shorter than its diameter) along `direction`.
class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    Vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    Axis direction = Axis::Y;
    /// isTrigger, center, radius, height, direction ("X", "Y" or "Z").
    static void describe(ClassBuilder<CapsuleCollider>& c);
    ShapeDesc shapeDesc() const override;
};

/// A mesh: the convex hull of its points when `convex`, else its triangles (static and kinematic bodies
/// only; on a dynamic body the hull is used and a warning logged). The points and triangles are those of
/// `mesh` when it is set, else `vertices` and `indices`.
class MeshCollider : public Collider {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    bool convex = false;
    std::shared_ptr<Mesh> mesh;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    /// isTrigger, convex, mesh (a mesh asset), vertices, indices.
    static void describe(ClassBuilder<MeshCollider>& c);
    ShapeDesc shapeDesc() const override;
    /// Replaces the points and triangles; use this (not the fields) when changing them at run time. A mesh
    /// asset edited at run time is picked up through its version (Mesh::markChanged).
    void setMesh(std::vector<Vec3> points, std::vector<int> triangles);

private:
    std::uint64_t meshVersion_ = 0;
};

/// An endless plane through the object's origin, facing its up axis. Solid below: a ray from underneath
/// does not hit it. On a body it is a 1000 × 1000 slab.
class PlaneCollider : public Collider {
public:
    static constexpr const char* kTypeName = "PlaneCollider";
    /// isTrigger.
    static void describe(ClassBuilder<PlaneCollider>& c);
    ShapeDesc shapeDesc() const override;
};

} // namespace plat
