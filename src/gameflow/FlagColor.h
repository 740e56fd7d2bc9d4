// A gate of the ice field challenge: its two flags turn green when the liner passes.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class MeshRenderer;
class Material;
} // namespace plat

class FlagColor : public plat::Component {
public:
    static constexpr const char* kTypeName = "FlagColor";

    plat::Ref<plat::MeshRenderer> flagMeshRenderer1;
    plat::Ref<plat::MeshRenderer> flagMeshRenderer2;
    std::shared_ptr<plat::Material> flagMaterialGreen;

    NV_FIELDS(flagMeshRenderer1, flagMeshRenderer2, flagMaterialGreen)
    NV_OPS(FLAGcolorchange)

    /// Both flags take the green material.
    void FLAGcolorchange();
};
