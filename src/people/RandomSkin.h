// Gives a passenger figure one body mesh drawn from a set (a female set with chance 1 in 3 where allowed).
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Mesh;
class SkinnedMeshRenderer;
} // namespace plat

class RandomSkin : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomSkin";
    using Meshes = std::vector<std::shared_ptr<plat::Mesh>>;

    plat::Ref<plat::SkinnedMeshRenderer> targetRenderer; ///< taken from its own object before the first frame
    Meshes skinMeshes;
    Meshes skinMeshesFM; ///< the female set
    bool FemaleEnabled = false;

    NV_FIELDS(targetRenderer, skinMeshes, skinMeshesFM, FemaleEnabled)
    NV_OPS(ApplyRandomSkin)

    /// Puts one mesh of the current set on the renderer.
    void ApplyRandomSkin();

protected:
    void onStart() override;
};
