// What every drawn component shares: its materials (shared, or its own copies), shadow flags, sorting
// order and a property block that overrides material values for this renderer alone.
#pragma once

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Reflection.h"

#include <memory>
#include <vector>

namespace plat {

class Renderable : public Component {
public:
    /// The materials as shared with other renderers (writing one changes every user's look).
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Drawing order among transparent renderers at the same queue; higher draws later (on top).
    int sortingOrder = 0;

    /// The first shared material, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    /// Replaces the first material (and forgets this renderer's own copy of it).
    void setSharedMaterial(std::shared_ptr<Material> m);
    /// Replaces every material (and forgets the own copies).
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    /// This renderer's own copy of the first material: made from the shared one at the first call, the same
    /// copy afterwards. nullptr when the renderer has no material.
    std::shared_ptr<Material> material();
    /// Own copies of every material (each made once).
    std::vector<std::shared_ptr<Material>> ownMaterials();
    /// Whether material slot `i` holds this renderer's own copy.
    bool ownsMaterial(std::size_t i) const {
        return i < owned_.copies.size() && i < materials.size() && owned_.copies[i] &&
               owned_.copies[i] == materials[i].get();
    }

    /// Values laid over the materials for this renderer only (an empty block removes them).
    void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    /// Copies the current overrides into `out`.
    void getPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    /// The current overrides (backends).
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    /// The box around what this renderer draws, in world space (empty when it draws nothing).
    virtual Bounds worldBounds() const;
    /// Main colour of the first material with the property block applied (what the dump shows).
    Color displayColor() const;

protected:
    /// Registers the shared fields on a derived class's table.
    template <class T> static void describeCommon(ClassBuilder<T>& c) {
        using Materials = std::vector<std::shared_ptr<Material>>;
        c.field("materials", static_cast<Materials T::*>(&Renderable::materials))
            .field("castShadows", static_cast<bool T::*>(&Renderable::castShadows))
            .field("receiveShadows", static_cast<bool T::*>(&Renderable::receiveShadows))
            .field("sortingOrder", static_cast<int T::*>(&Renderable::sortingOrder))
            .property("color", static_cast<Color (T::*)() const>(&Renderable::displayColor));
    }

private:
    // The copies this renderer made, by slot; a slot written with another material no longer counts as own.
    struct Owned {
        std::vector<const Material*> copies;
        Owned() = default;
        Owned(const Owned&) {}
        Owned& operator=(const Owned&) { return *this; }
    };
    // A copy (a template instance) shares the original's materials but makes its own copies afresh.
    Owned owned_;
    MaterialPropertyBlock block_;
};

} // namespace plat
