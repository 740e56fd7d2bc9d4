// Mesh renderers draw a mesh with one material per index range; a mesh filter on the object, when present,
// names the mesh instead.
#pragma once

#include "platform/Renderable.h"

namespace plat {

/// Holds the mesh that the object's mesh renderer draws (and that mesh colliders may read).
class MeshFilter : public Component {
public:
    static constexpr const char* kTypeName = "MeshFilter";
    std::shared_ptr<Mesh> mesh;

    static void describe(ClassBuilder<MeshFilter>& c) { c.field("mesh", &MeshFilter::mesh); }
};

class MeshRenderer : public Renderable {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    /// Drawn when the object has no MeshFilter.
    std::shared_ptr<Mesh> mesh;

    static void describe(ClassBuilder<MeshRenderer>& c);

    /// The mesh drawn: the object's MeshFilter's when it has one, else `mesh`.
    std::shared_ptr<Mesh> currentMesh() const;
    Bounds worldBounds() const override;
};

/// The box around `local` after `m` (the eight corners transformed).
Bounds transformBounds(const Bounds& local, const Mat4& m);

} // namespace plat
