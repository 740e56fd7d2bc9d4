// Sprites: a picture (part of a texture) and the renderer that shows one in the world, tinted and faded.
#pragma once

#include "platform/Asset.h"
#include "platform/Renderable.h"
#include "platform/Texture.h"

#include <memory>

namespace plat {

/// A rectangle of a texture with a pivot and a pixel density.
class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture; ///< nullptr: plain white
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};  ///< x, y, width, height as fractions of the texture, from the bottom left
    Vec2 pixelSize{0.f};              ///< size in pixels; 0: the texture's size times the rect's
    Vec2 pivot{0.5f, 0.5f};           ///< fractions of the sprite from the bottom left
    float pixelsPerUnit = 100.f;

    /// Size in pixels (100 x 100 when nothing tells).
    Vec2 sizeInPixels() const;
    /// Size in world units.
    Vec2 worldSize() const;
};

/// Draws its sprite as a quad in the object's x-y plane, facing -z, scaled by the transform.
class SpriteRenderer : public Renderable {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white; ///< tint; its alpha fades the sprite
    bool flipX = false, flipY = false;

    static void describe(ClassBuilder<SpriteRenderer>& c);

    /// The four world corners (bottom left, bottom right, top right, top left).
    void corners(Vec3 out[4]) const;
    Bounds worldBounds() const override;
};

} // namespace plat
