// Small helpers the renderer's drawing files share: which shader lights, layer masks, a renderer's material,
// colour and texture for a slot.
#pragma once

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Renderable.h"
#include "platform/backend/gl/GlResources.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <string>

namespace plat::gldraw {

inline bool litShader(const Material* m) {
    if (!m) return true;
    const std::string& s = m->shader;
    return !(s == "Unlit" || s == "Sprite" || s == "UI" || s == "Particle" || s == "Line" || s == "Skybox");
}

template <class V> bool onLayer(const V& cam, const Component& c) {
    return (static_cast<unsigned>(cam.cullingMask) >> static_cast<unsigned>(c.gameObject().layer())) & 1u;
}

inline const Material* slotMaterial(const Renderable& r, std::size_t i) {
    return r.materials.empty() ? nullptr : r.materials[std::min(i, r.materials.size() - 1)].get();
}

/// A renderer's main colour for a material slot: its property block's, else the material's.
inline Color slotColor(const Renderable& r, const Material* m) {
    if (!r.propertyBlock().empty()) {
        if (auto c = r.propertyBlock().color("_BaseColor")) return *c;
        if (auto c = r.propertyBlock().color("_Color")) return *c;
    }
    return m ? m->color() : Color::white;
}

inline std::shared_ptr<Texture> slotTexture(const Renderable& r, const Material* m) {
    if (!r.propertyBlock().empty()) {
        if (auto t = r.propertyBlock().texture("_BaseMap")) return t;
        if (auto t = r.propertyBlock().texture("_MainTex")) return t;
    }
    return m ? m->mainTexture() : nullptr;
}

inline void pushInstance(std::vector<float>& out, const Mat4& model, Color c) {
    const float* m = glm::value_ptr(model);
    out.insert(out.end(), m, m + 16);
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

inline void setBlend(BlendMode b) {
    if (b == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace plat::gldraw
