// Shared and own materials of renderers.
#include "platform/Renderable.h"

#include "platform/GameObject.h"

namespace plat {

void Renderable::setSharedMaterial(std::shared_ptr<Material> m) {
    // A renderer without materials gets its first slot here. `owned_` needs no update:
    // ownsMaterial compares the recorded pointer with the slot, so another material there no
    // longer counts as own.
    if (materials.empty()) materials.resize(1);
    materials[0] = std::move(m);
}

void Renderable::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) { materials = std::move(m); }

std::shared_ptr<Material> Renderable::material() {
    if (materials.empty() || !materials[0]) return nullptr;
    // The clone takes the slot's place, so changes made through the result leave the shared
    // original alone.
    if (!ownsMaterial(0)) {
        materials[0] = materials[0]->clone();
        if (owned_.copies.size() < materials.size()) owned_.copies.resize(materials.size(), nullptr);
        owned_.copies[0] = materials[0].get();
    }
    return materials[0];
}

std::vector<std::shared_ptr<Material>> Renderable::ownMaterials() {
    if (owned_.copies.size() < materials.size()) owned_.copies.resize(materials.size(), nullptr);
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i] && !ownsMaterial(i))
            materials[i] = materials[i]->clone(), owned_.copies[i] = materials[i].get();
    return materials;
}

Bounds Renderable::worldBounds() const {
    // A box of no size at the object's position, for renderers that do not override this.
    Vec3 p = transform().position();
    return {p, p};
}

Color Renderable::displayColor() const {
    auto m = sharedMaterial();
    Color c = m ? m->color() : Color::white;
    // The block wins over the material, and within the block "_BaseColor" wins over "_Color".
    if (auto b = block_.color("_BaseColor")) c = *b;
    else if (auto b2 = block_.color("_Color")) c = *b2;
    return c;
}

} // namespace plat
