// Light fall-off, shared by the renderer's shaders.
#include "platform/Light.h"

#include "platform/Math.h"

namespace plat {

float Light::attenuation(float distance) const {
    if (type == LightType::Directional) return 1.f;
    if (range <= 0.f) return 0.f;
    // Smooth to zero at the range, roughly inverse-square near the light.
    float x = clamp01(distance / range);
    float edge = 1.f - x * x;
    return edge * edge / (1.f + 25.f * x * x);
}

} // namespace plat
