// Texture assets: files read lazily by the renderer, pixel blocks, solid colours and render targets.
#include "platform/Texture.h"

#include "platform/Math.h"

#include <algorithm>

namespace plat {

// Builds textures from a path, a pixel block, six faces or a render target size. A file texture
// stores just its path here and keeps size 0 until a backend reports the decoded one. setPixels
// and resize raise the version when they take effect, which is how backends notice new content.
std::shared_ptr<Texture> Texture::fromFile(std::string path) {
    auto t = std::make_shared<Texture>();
    t->file_ = std::move(path);
    return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    if (!t->setPixels(width, height, std::move(rgba))) t->setPixels(1, 1, {255, 255, 255, 255});
    return t;
}

std::shared_ptr<Texture> Texture::solid(Color c, int width, int height) {
    width = std::max(1, width), height = std::max(1, height);
    // Clamping comes first so that the value fits a byte: 1.5 becomes 255 and -1 becomes 0.
    auto byte = [](float v) { return static_cast<std::uint8_t>(roundToInt(clamp01(v) * 255.f)); };
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = byte(c.r), px[i + 1] = byte(c.g), px[i + 2] = byte(c.b), px[i + 3] = byte(c.a);
    }
    return fromPixels(width, height, std::move(px));
}

std::shared_ptr<Texture> Texture::cube(std::vector<std::shared_ptr<Texture>> faces) {
    auto t = std::make_shared<Texture>();
    // Pads a short list with null faces and drops extras, so faces_[0] exists below even for an
    // empty list.
    faces.resize(6);
    t->faces_ = std::move(faces);
    t->wrap = TextureWrap::Clamp;
    const Texture* first = t->faces_[0].get();
    t->width_ = t->height_ = first ? first->width() : 0;
    return t;
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height, bool depthBuffer) {
    auto t = std::make_shared<Texture>();
    t->renderTarget_ = true;
    t->depthBuffer_ = depthBuffer;
    t->wrap = TextureWrap::Clamp;
    // Needs renderTarget_ set beforehand, since resize ignores other textures.
    t->resize(width, height);
    return t;
}

bool Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Checked before anything is touched, so a refused call leaves the texture as it was.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
    pixels_ = std::move(rgba);
    width_ = width, height_ = height;
    file_.clear();
    renderTarget_ = false;
    ++version_;
    return true;
}

void Texture::resize(int width, int height) {
    if (!renderTarget_) return;
    width = std::max(1, width), height = std::max(1, height);
    // The same size keeps the version, so backends see no change.
    if (width == width_ && height == height_) return;
    width_ = width, height_ = height;
    ++version_;
}

} // namespace plat
