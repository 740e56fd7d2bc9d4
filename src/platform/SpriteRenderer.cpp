// Sprite sizes and the quads sprite renderers draw.
#include "platform/SpriteRenderer.h"

#include "platform/GameObject.h"

namespace plat {

// Works out a sprite's size and where its quad stands in the world. An explicit pixel size wins
// over the texture's, pixelsPerUnit turns pixels into world units, corners places that rectangle
// around the pivot and through the object's transform, and worldBounds encloses the result.
Vec2 Sprite::sizeInPixels() const {
    if (pixelSize.x > 0.f && pixelSize.y > 0.f) return pixelSize;
    // A 256 pixel wide texture with uvRect.z 0.5 gives 128. A file texture not yet read has width
    // 0 and falls through to the default.
    if (texture && texture->width() > 0) return {texture->width() * uvRect.z, texture->height() * uvRect.w};
    return {100.f, 100.f};
}

Vec2 Sprite::worldSize() const { return sizeInPixels() / (pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f); }

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    c.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
    // The shared fields, except the material colour: a sprite's own colour is what it shows.
    using Materials = std::vector<std::shared_ptr<Material>>;
    c.field("materials", static_cast<Materials SpriteRenderer::*>(&Renderable::materials))
        .field("sortingOrder", static_cast<int SpriteRenderer::*>(&Renderable::sortingOrder));
}

void SpriteRenderer::corners(Vec3 out[4]) const {
    Vec2 size = sprite ? sprite->worldSize() : Vec2(1.f);
    Vec2 pivot = sprite ? sprite->pivot : Vec2(0.5f);
    // Puts the pivot at the object's origin: size (2, 1) with pivot (0.5, 0) spans (-1, 0) to (1,
    // 1).
    Vec2 lo = -pivot * size, hi = (Vec2(1.f) - pivot) * size;
    Mat4 m = transform().localToWorld();
    const Vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 0.f, 1.f));
}

Bounds SpriteRenderer::worldBounds() const {
    Vec3 c[4];
    corners(c);
    Bounds b{c[0], c[0]};
    for (const Vec3& p : c) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    return b;
}

} // namespace plat
