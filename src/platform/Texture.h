// Images the renderer samples: picture files, generated pixels, and render targets that cameras draw into.
#pragma once

#include "platform/Asset.h"
#include "platform/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture : public Asset {
public:
    /// A texture read from a PNG or JPEG file when a renderer first needs it (the null renderer never does).
    static std::shared_ptr<Texture> fromFile(std::string path);
    /// A texture of RGBA8 pixels, rows from the top; a size that does not match the pixels gives 1x1 white.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// A small texture of one colour.
    static std::shared_ptr<Texture> solid(Color c, int width = 4, int height = 4);
    /// A texture that cameras or video players draw into (width and height at least 1); a target without a
    /// depth buffer serves only flat content such as video frames.
    static std::shared_ptr<Texture> renderTarget(int width, int height, bool depthBuffer = true);
    /// A cube map of six square faces in the order +x, -x, +y, -y, +z, -z (null faces show white).
    static std::shared_ptr<Texture> cube(std::vector<std::shared_ptr<Texture>> faces);
    /// Whether it is a cube map (reflection probes).
    bool isCube() const { return !faces_.empty(); }
    /// The six faces of a cube map (empty otherwise).
    const std::vector<std::shared_ptr<Texture>>& faces() const { return faces_; }

    /// Size in pixels; 0 for a file that no renderer has read yet.
    int width() const { return width_; }
    int height() const { return height_; }
    /// The picture file it is read from (empty for other textures).
    const std::string& file() const { return file_; }
    /// Whether cameras draw into it.
    bool isRenderTarget() const { return renderTarget_; }
    /// Whether a render target has a depth buffer (false for other textures).
    bool hasDepthBuffer() const { return renderTarget_ && depthBuffer_; }
    /// RGBA8 rows from the top; empty for files and render targets.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Replaces the pixels (a file texture becomes a pixel texture); a mismatched size is refused.
    bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// Resizes a render target (its old content is lost); ignored for other textures.
    void resize(int width, int height);
    /// Changes whenever the pixels or the size change, so that backends know to upload again.
    std::uint64_t version() const { return version_; }
    /// Backends: the size of a file they have read.
    void setDecodedSize(int width, int height) { width_ = width, height_ = height; }

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;

private:
    std::string file_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::shared_ptr<Texture>> faces_;
    int width_ = 0, height_ = 0;
    bool renderTarget_ = false;
    bool depthBuffer_ = false;
    std::uint64_t version_ = 1;
};

} // namespace plat
