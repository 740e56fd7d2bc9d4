// Materials: a shader by name and named colour, float and texture properties, plus per-renderer overrides.
#pragma once

#include "platform/Asset.h"
#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

/// How a material's colour meets what is already drawn.
enum class BlendMode { Opaque, Alpha, Additive };

/// A texture property's sampling offset and scale (tiling).
struct TextureTransform {
    Vec2 offset{0.f};
    Vec2 scale{1.f};
};

/// Named values that one renderer lays over its materials without copying them.
class MaterialPropertyBlock {
public:
    /// Sets a colour, float or texture override by property name.
    void setColor(std::string_view name, Color c);
    /// Sets a float override.
    void setFloat(std::string_view name, float v);
    /// Sets a texture override.
    void setTexture(std::string_view name, std::shared_ptr<Texture> t);
    /// The colour override of `name`, if the block has one.
    std::optional<Color> color(std::string_view name) const;
    /// The float override of `name`, if the block has one.
    std::optional<float> floatValue(std::string_view name) const;
    /// The texture override of `name`, or nullptr.
    std::shared_ptr<Texture> texture(std::string_view name) const;
    /// Whether the block overrides nothing.
    bool empty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
    /// Removes every override.
    void clear();
    /// The same overrides in the same order (textures by identity).
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

/// Shaders the renderers know: "Standard" (lit), "Unlit", "Sprite", "Skybox", "Line", "Particle", "UI".
/// An unknown shader name draws as "Standard".
class Material : public Asset {
public:
    /// A material of that shader with no properties (its main colour reads white).
    explicit Material(std::string shaderName = "Standard") : shader(std::move(shaderName)) {}

    std::string shader;
    BlendMode blend = BlendMode::Opaque;
    /// Drawing order among transparent materials; lower first (opaque materials ignore it).
    int renderQueue = 2000;

    // ---- the main colour and texture -------------------------------------------------------------------
    /// "_BaseColor" when the material has one, else "_Color" (white when it has neither).
    Color color() const;
    /// Writes "_BaseColor" when the material has one, else "_Color".
    void setColor(Color c);
    /// "_BaseMap" when the material has one, else "_MainTex".
    std::shared_ptr<Texture> mainTexture() const;
    /// Writes the main texture property ("_BaseMap" when the material has one, else "_MainTex").
    void setMainTexture(std::shared_ptr<Texture> t);
    /// The name of the main texture property ("_BaseMap" or "_MainTex").
    std::string_view mainTextureName() const;

    // ---- named properties ------------------------------------------------------------------------------
    /// Sets (or adds) the colour property `property`.
    void setColor(std::string_view property, Color c);
    /// The colour of `property`, or `fallback` when the material has none.
    Color getColor(std::string_view property, Color fallback = Color::white) const;
    /// Whether the material has the colour property `property`.
    bool hasColor(std::string_view property) const;
    /// Sets (or adds) the float property `property`.
    void setFloat(std::string_view property, float v);
    /// The float of `property`, or `fallback` when the material has none.
    float getFloat(std::string_view property, float fallback = 0.f) const;
    /// Whether the material has the float property `property`.
    bool hasFloat(std::string_view property) const;
    /// Sets (or adds) the texture property `property` (nullptr keeps the property, empty).
    void setTexture(std::string_view property, std::shared_ptr<Texture> t);
    /// The texture of `property`, or nullptr.
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    /// Whether the material has the texture property `property`.
    bool hasTexture(std::string_view property) const;
    /// Sampling offset of texture property `property` (fractions of the texture; (0, 0) unless set).
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 getTextureOffset(std::string_view property) const;
    /// Tiling of texture property `property` ((1, 1) unless set).
    void setTextureScale(std::string_view property, Vec2 scale);
    Vec2 getTextureScale(std::string_view property) const;
    /// Any property (colour, float or texture) of that name.
    bool hasProperty(std::string_view property) const;

    /// A copy with every property, named "<name> (Instance)".
    std::shared_ptr<Material> clone() const;
    /// Changes with every write, so that backends can cache what they derive from a material.
    std::uint64_t version() const { return version_; }
    /// Blended over what is behind it (drawn after opaque things, back to front).
    bool transparent() const { return blend != BlendMode::Opaque; }

    /// Backends: every property, in the order first written.
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const { return textures_; }

private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
    std::vector<std::pair<std::string, TextureTransform>> transforms_;
    std::uint64_t version_ = 1;
};

} // namespace plat
