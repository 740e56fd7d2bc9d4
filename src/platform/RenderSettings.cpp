// The scene's look, and the sky and fog formulas that the renderer's shaders share.
#include "platform/RenderSettings.h"

#include "platform/Material.h"
#include "platform/Render.h"

#include <cmath>

namespace plat {

// Computes the scene's ambient light, fog and sky gradient from fields that are also registered by
// name for reflection. Enabling the component puts it on the renderer's stack of looks, and
// disabling takes it off. The sky's ambient colour is a stored result, so recomputeAmbient must
// run after the sky material changes before ambient() can reflect it.
void RenderSettings::describe(ClassBuilder<RenderSettings>& c) {
    c.field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .enumField("fogMode", &RenderSettings::fogMode, {"Linear", "Exponential", "ExponentialSquared"})
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .enumField("ambientMode", &RenderSettings::ambientMode, {"Flat", "Sky"})
        .field("ambientLight", &RenderSettings::ambientLight)
        .field("ambientIntensity", &RenderSettings::ambientIntensity)
        .field("skybox", &RenderSettings::skybox)
        .field("skyAmbient", &RenderSettings::skyAmbient)
        .op("RecomputeAmbient", &RenderSettings::recomputeAmbient);
}

Color RenderSettings::ambient() const {
    Color a = ambientMode == AmbientMode::Sky ? skyAmbient : ambientLight;
    return Color{a.r * ambientIntensity, a.g * ambientIntensity, a.b * ambientIntensity, 1.f};
}

void RenderSettings::recomputeAmbient() {
    // The mean over the sphere of the sky's gradient, weighted toward the horizon as an open sky is.
    Color up = skyColor(kUp), side = skyColor(kForward), down = skyColor(-kUp);
    // Weights 1, 2, 1 add up to 4, hence the quarter. With the default sky, red is (0.32 + 2 *
    // 0.74 + 0.36) / 4 = 0.54.
    Color mean = (up + side * 2.f + down) * 0.25f;
    skyAmbient = Color{mean.r, mean.g, mean.b, 1.f};
}

float RenderSettings::fogFactor(float distance) const {
    if (!fog) return 1.f;
    distance = std::max(0.f, distance);
    switch (fogMode) {
    case FogMode::Linear: {
        float span = fogEndDistance - fogStartDistance;
        // An empty or reversed range becomes a hard step at the end distance, which also avoids
        // dividing by zero.
        if (span <= 0.f) return distance >= fogEndDistance ? 0.f : 1.f;
        return clamp01((fogEndDistance - distance) / span);
    }
    case FogMode::Exponential: return clamp01(std::exp(-fogDensity * distance));
    case FogMode::ExponentialSquared: {
        // Squaring keeps near things clearer: at density 0.01 and distance 50, k is 0.5 and the
        // factor about 0.78, against 0.61 for Exponential.
        float k = fogDensity * distance;
        return clamp01(std::exp(-k * k));
    }
    }
    return 1.f;
}

Color RenderSettings::skyColor(Vec3 direction) const {
    Color zenith{0.32f, 0.52f, 0.86f, 1.f}, horizon{0.74f, 0.82f, 0.9f, 1.f}, ground{0.36f, 0.34f, 0.32f, 1.f};
    float exposure = 1.f;
    if (skybox) {
        zenith = skybox->hasColor("_Tint") ? skybox->getColor("_Tint") : skybox->getColor("_Color", zenith);
        horizon = skybox->getColor("_HorizonColor", horizon);
        ground = skybox->getColor("_GroundColor", ground);
        exposure = skybox->getFloat("_Exposure", 1.f);
    }
    float y = normalizedOrZero(direction).y;
    // The square root makes the colour leave the horizon quickly: at y = 0.25 the blend is already
    // halfway to the zenith.
    Color c = y >= 0.f ? lerp(horizon, zenith, std::sqrt(y)) : lerp(horizon, ground, std::sqrt(-y));
    return Color{c.r * exposure, c.g * exposure, c.b * exposure, 1.f};
}

void RenderSettings::onEnable() { renderer().pushSettings(*this); }
void RenderSettings::onDisable() { renderer().popSettings(*this); }

} // namespace plat
