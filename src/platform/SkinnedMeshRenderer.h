// Skinned mesh renderers: a shared mesh bent by a list of bone transforms (people, ragdolls, the wash).
#pragma once

#include "platform/Renderable.h"

#include <vector>

namespace plat {

/// Each vertex follows its bones: world = sum of weight x (bone's local-to-world x bind pose) x vertex.
/// Without bone weights (or bones) the mesh is drawn rigidly at `rootBone`, else at the object.
class SkinnedMeshRenderer : public Renderable {
public:
    static constexpr const char* kTypeName = "SkinnedMeshRenderer";

    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    static void describe(ClassBuilder<SkinnedMeshRenderer>& c);

    /// The skinned vertices in world space (normals too, when `normals` is given). A missing bone counts
    /// as the renderer's own transform.
    void skin(std::vector<Vec3>& positions, std::vector<Vec3>* normals = nullptr) const;
    /// The current pose as a plain mesh in the renderer's own frame (indices and uvs copied).
    void bakeMesh(Mesh& out) const;
    Bounds worldBounds() const override;
};

} // namespace plat
