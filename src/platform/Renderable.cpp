// Shared and own materials of renderers.
#include "platform/Renderable.h"

#include "platform/GameObject.h"

namespace plat {

void Renderable::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::move(m);
    if (!owned_.flags.empty()) owned_.flags[0] = false;
}

void Renderable::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials = std::move(m);
    owned_.flags.clear();
}

std::shared_ptr<Material> Renderable::material() {
    if (materials.empty() || !materials[0]) return nullptr;
    if (owned_.flags.size() < materials.size()) owned_.flags.resize(materials.size(), false);
    if (!owned_.flags[0]) {
        materials[0] = materials[0]->clone();
        owned_.flags[0] = true;
    }
    return materials[0];
}

std::vector<std::shared_ptr<Material>> Renderable::ownMaterials() {
    if (owned_.flags.size() < materials.size()) owned_.flags.resize(materials.size(), false);
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i] && !owned_.flags[i]) materials[i] = materials[i]->clone(), owned_.flags[i] = true;
    return materials;
}

Bounds Renderable::worldBounds() const {
    Vec3 p = transform().position();
    return {p, p};
}

Color Renderable::displayColor() const {
    auto m = sharedMaterial();
    Color c = m ? m->color() : Color::white;
    if (auto b = block_.color("_BaseColor")) c = *b;
    else if (auto b2 = block_.color("_Color")) c = *b2;
    return c;
}

} // namespace plat
