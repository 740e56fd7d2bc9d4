// The scene's look: fog, flat ambient light and the sky material with its exposure.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Reflection.h"

#include <memory>

namespace plat {

enum class FogMode { Linear, Exponential, ExponentialSquared };
/// Where the ambient light comes from: the flat colour, or the sky (recomputed on request).
enum class AmbientMode { Flat, Sky };

/// One per scene. While enabled it is what `Renderer::settings()` returns, so the game writes the look
/// through either; a scene without one uses the renderer's own defaults.
class RenderSettings : public Component {
public:
    static constexpr const char* kTypeName = "RenderSettings";

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.f};
    float ambientIntensity = 1.f;
    /// Drawn where a camera clears to the sky ("Skybox" shader: "_Tint" or "_Color" at the zenith,
    /// "_HorizonColor", "_GroundColor", all times "_Exposure"; a "_MainTex" panorama when it has one).
    std::shared_ptr<Material> skybox;
    /// The sky's contribution to ambient light, as last recomputed.
    Color skyAmbient{0.21f, 0.23f, 0.26f, 1.f};

    static void describe(ClassBuilder<RenderSettings>& c);

    /// The ambient light the renderer uses: the flat colour or the sky's, times the intensity.
    Color ambient() const;
    /// Recomputes the sky's ambient contribution from the current sky material (after it changed).
    void recomputeAmbient();
    /// The fog factor (1 clear, 0 fully fogged) at a distance from the camera.
    float fogFactor(float distance) const;
    /// The sky colour seen in a direction (the same formula the renderer's sky uses).
    Color skyColor(Vec3 direction) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace plat
