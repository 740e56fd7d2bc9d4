// A reflection probe: the cube map that lit materials reflect, by their smoothness and metallic. The game
// sets its custom cube map (a look's day, sunset or night map); without one the probe reflects the sky.
#pragma once

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Reflection.h"
#include "platform/Texture.h"

#include <memory>

namespace plat {

class ReflectionProbe : public Component {
public:
    static constexpr const char* kTypeName = "ReflectionProbe";

    /// The cube map reflected (Texture::cube); none: one generated from the scene's sky.
    std::shared_ptr<Texture> customBakedTexture;
    /// Brightness of what it reflects.
    float intensity = 1.f;
    /// Among several enabled probes the one of highest importance is used.
    int importance = 1;

    NV_FIELDS(customBakedTexture, intensity, importance)

    /// A cube map of `size` pixels a side showing the sky material's gradient (the sky the renderer draws).
    static std::shared_ptr<Texture> cubeFromSky(const std::shared_ptr<Material>& sky, int size = 32);
};

} // namespace plat
