// Mesh renderers: which mesh they draw and where it lies.
#include "platform/MeshRenderer.h"

#include "platform/GameObject.h"

namespace plat {

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
    c.field("mesh", &MeshRenderer::mesh);
    describeCommon(c);
}

// The presence of a MeshFilter decides, not its content: a filter whose mesh is null gives null
// here, even when the renderer's own mesh is set.
std::shared_ptr<Mesh> MeshRenderer::currentMesh() const {
    if (auto* f = gameObject().getComponent<MeshFilter>()) return f->mesh;
    return mesh;
}

Bounds MeshRenderer::worldBounds() const {
    auto m = currentMesh();
    // Without a mesh there is no box to transform, so the base class answers instead.
    if (!m) return Renderable::worldBounds();
    return transformBounds(m->bounds(), transform().localToWorld());
}

Bounds transformBounds(const Bounds& local, const Mat4& m) {
    // Both ends start at the image of corner 0 (all minima), so the loop begins at 1. Bits 0, 1
    // and 2 of i choose the maximum in x, y and z: 5 is max x, min y, max z.
    Bounds out{Vec3(m * Vec4(local.min, 1.f)), Vec3(m * Vec4(local.min, 1.f))};
    for (int i = 1; i < 8; ++i) {
        Vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                    (i & 4) ? local.max.z : local.min.z};
        Vec3 w = Vec3(m * Vec4(corner, 1.f));
        out.min = glm::min(out.min, w), out.max = glm::max(out.max, w);
    }
    return out;
}

} // namespace plat
