// Material properties kept in small name-ordered lists; materials have a handful each.
#include "platform/Material.h"

#include <algorithm>

namespace plat {

namespace {

// Stores named values in small vectors searched linearly, for both materials and per-renderer
// property blocks. Reads go through findIn and most writes through setIn, which replaces a value
// in place or appends it, so a list stays in the order of first writes and holds a name once.
// Material writes also raise version_, while property blocks have no version and are compared by
// content. A pointer from findIn lasts only until its list grows or is cleared.
template <class V> V* findIn(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}
template <class V> const V* findIn(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [n, v] : list)
        if (n == name) return &v;
    return nullptr;
}
// Replacing in place keeps the entry's position. MaterialPropertyBlock's equality relies on
// positions: the same names first written in another order compare unequal.
template <class V> void setIn(std::vector<std::pair<std::string, V>>& list, std::string_view name, V v) {
    if (V* slot = findIn(list, name)) *slot = std::move(v);
    else list.emplace_back(std::string(name), std::move(v));
}

constexpr std::string_view kBaseColor = "_BaseColor", kColor = "_Color", kBaseMap = "_BaseMap", kMainTex = "_MainTex";

} // namespace

// ---- property blocks ----------------------------------------------------------------------------------

void MaterialPropertyBlock::setColor(std::string_view name, Color c) { setIn(colors_, name, c); }
void MaterialPropertyBlock::setFloat(std::string_view name, float v) { setIn(floats_, name, v); }
void MaterialPropertyBlock::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
    setIn(textures_, name, std::move(t));
}
// Returns a copy, so the result outlives later changes to the block. The empty optional tells a
// missing override from one set to any colour.
std::optional<Color> MaterialPropertyBlock::color(std::string_view name) const {
    const Color* c = findIn(colors_, name);
    return c ? std::optional<Color>(*c) : std::nullopt;
}
std::optional<float> MaterialPropertyBlock::floatValue(std::string_view name) const {
    const float* v = findIn(floats_, name);
    return v ? std::optional<float>(*v) : std::nullopt;
}
// A missing override and one set to nullptr both read as nullptr here; empty() does tell them
// apart, as a null entry still counts.
std::shared_ptr<Texture> MaterialPropertyBlock::texture(std::string_view name) const {
    const auto* t = findIn(textures_, name);
    return t ? *t : nullptr;
}
void MaterialPropertyBlock::clear() { colors_.clear(), floats_.clear(), textures_.clear(); }

// ---- materials ----------------------------------------------------------------------------------------

Color Material::color() const {
    // The order matters when both names exist: "_BaseColor" wins, and setColor(Color) picks its
    // target the same way, so a written colour is the one read back.
    if (const Color* c = findIn(colors_, kBaseColor)) return *c;
    if (const Color* c = findIn(colors_, kColor)) return *c;
    return Color::white;
}

// With neither property present this adds "_Color". The named overload it calls raises the
// version.
void Material::setColor(Color c) { setColor(hasColor(kBaseColor) ? kBaseColor : kColor, c); }

// The choice depends on the property existing, not on its texture: a "_BaseMap" set to nullptr
// still wins, and mainTexture() then gives nullptr even if "_MainTex" holds one. The returned view
// refers to a constant and stays valid.
std::string_view Material::mainTextureName() const { return hasTexture(kBaseMap) ? kBaseMap : kMainTex; }
std::shared_ptr<Texture> Material::mainTexture() const { return getTexture(mainTextureName()); }
void Material::setMainTexture(std::shared_ptr<Texture> t) { setTexture(mainTextureName(), std::move(t)); }

// The version rises even when the new colour equals the old one, so a changed version does not
// prove a changed value.
void Material::setColor(std::string_view property, Color c) { setIn(colors_, property, c), ++version_; }
Color Material::getColor(std::string_view property, Color fallback) const {
    const Color* c = findIn(colors_, property);
    return c ? *c : fallback;
}
bool Material::hasColor(std::string_view property) const { return findIn(colors_, property) != nullptr; }

void Material::setFloat(std::string_view property, float v) { setIn(floats_, property, v), ++version_; }
float Material::getFloat(std::string_view property, float fallback) const {
    const float* v = findIn(floats_, property);
    return v ? *v : fallback;
}
bool Material::hasFloat(std::string_view property) const { return findIn(floats_, property) != nullptr; }

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> t) {
    setIn(textures_, property, std::move(t)), ++version_;
}
std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    const auto* t = findIn(textures_, property);
    return t ? *t : nullptr;
}
bool Material::hasTexture(std::string_view property) const { return findIn(textures_, property) != nullptr; }

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    TextureTransform* t = findIn(transforms_, property);
    // The pointer is taken after the append, which may move the whole list. A new entry starts
    // with scale (1, 1), so setting only an offset leaves the tiling unchanged.
    if (!t) transforms_.emplace_back(std::string(property), TextureTransform{}), t = &transforms_.back().second;
    t->offset = offset;
    ++version_;
}
Vec2 Material::getTextureOffset(std::string_view property) const {
    const TextureTransform* t = findIn(transforms_, property);
    return t ? t->offset : Vec2(0.f);
}
void Material::setTextureScale(std::string_view property, Vec2 scale) {
    TextureTransform* t = findIn(transforms_, property);
    // A new entry starts with offset (0, 0). It lives apart from the texture list, so hasTexture
    // stays false until a texture is set under that name.
    if (!t) transforms_.emplace_back(std::string(property), TextureTransform{}), t = &transforms_.back().second;
    t->scale = scale;
    ++version_;
}
Vec2 Material::getTextureScale(std::string_view property) const {
    const TextureTransform* t = findIn(transforms_, property);
    return t ? t->scale : Vec2(1.f);
}

// An offset or scale alone is enough to count as having the property.
bool Material::hasProperty(std::string_view property) const {
    return hasColor(property) || hasFloat(property) || hasTexture(property) || findIn(transforms_, property);
}

std::shared_ptr<Material> Material::clone() const {
    // Copies the property lists, but the textures in them are shared pointers, so both materials
    // refer to the same texture objects.
    auto m = std::make_shared<Material>(*this);
    // Suffixes add up: cloning "Rock (Instance)" gives "Rock (Instance) (Instance)".
    m->name = name + " (Instance)";
    // The count restarts, so a version means something only together with the material it came
    // from; a clone and its source can show equal numbers with different values.
    m->version_ = 1;
    return m;
}

} // namespace plat
