// The sky's gradient laid on the six faces of a cube map.
#include "platform/ReflectionProbe.h"

#include "platform/RenderSettings.h"

#include <array>

namespace plat {

namespace {

/// The direction of a cube texel, as cube-map sampling lays the faces out (s, t from -1 to 1).
Vec3 faceDirection(int face, float s, float t) {
    switch (face) {
    case 0: return {1.f, -t, -s};
    case 1: return {-1.f, -t, s};
    case 2: return {s, 1.f, t};
    case 3: return {s, -1.f, -t};
    case 4: return {s, -t, 1.f};
    default: return {-s, -t, -1.f};
    }
}

} // namespace

std::shared_ptr<Texture> ReflectionProbe::cubeFromSky(const std::shared_ptr<Material>& sky, int size) {
    size = std::max(1, size);
    RenderSettings look;
    look.skybox = sky;
    auto byte = [](float v) { return static_cast<std::uint8_t>(roundToInt(clamp01(v) * 255.f)); };
    std::vector<std::shared_ptr<Texture>> faces;
    for (int f = 0; f < 6; ++f) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float s = (float(x) + 0.5f) / float(size) * 2.f - 1.f, t = (float(y) + 0.5f) / float(size) * 2.f - 1.f;
                Color c = look.skyColor(faceDirection(f, s, t));
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
                p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = 255;
            }
        faces.push_back(Texture::fromPixels(size, size, std::move(px)));
    }
    return Texture::cube(std::move(faces));
}

} // namespace plat
