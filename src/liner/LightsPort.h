// A port light on the hull: a sprite with a lit and a dark picture, a glow, and an optional blob-shadow
// switch; it flickers into its new state when the ship's power or the port-light switch changes.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Sprite;
class SpriteRenderer;
} // namespace plat

class LensFlare;

class LightsPort : public plat::Component {
public:
    static constexpr const char* kTypeName = "LightsPort";

    plat::Ref<plat::SpriteRenderer> MainLight;
    std::shared_ptr<plat::Sprite> LightOn;
    std::shared_ptr<plat::Sprite> LightOff;
    plat::Ref<plat::GameObject> LightGlows;
    float flickerDuration = 1.f;
    float minGap = 0.01f;
    float maxGap = 0.1f;
    bool reverseFinalState = false; ///< the plain flicker ends lit
    plat::Ref<LensFlare> Flares;
    plat::Ref<plat::GameObject> DynamicShadows;
    plat::Ref<plat::GameObject> DAYnight;

    NV_FIELDS(MainLight, LightOn, LightOff, LightGlows, flickerDuration, minGap, maxGap, reverseFinalState, Flares,
              DynamicShadows, DAYnight)
    NV_OPS(StartFlickerOFF, StartFlickerON, StartFlickerIce, ApplyState, FlickerRoutine, IceFlickerRoutine, FlickerOn,
           FlickerOFF)

    /// Flickers and ends dark (when the light's object is active).
    void StartFlickerOFF();
    /// Flickers and ends lit (when the light's object is active).
    void StartFlickerON();
    /// The iceberg flicker, ending lit (when the light's object is active).
    void StartFlickerIce();
    /// Shows the light lit or dark, with its glow and the blob-shadow switch.
    void ApplyState(bool isOn);
    /// Starts the plain flicker, which ends as reverseFinalState says when it ends.
    void FlickerRoutine();
    /// Starts the iceberg flicker (ends lit).
    void IceFlickerRoutine();
    /// Starts a flicker that ends lit.
    void FlickerOn();
    /// Starts a flicker that ends dark.
    void FlickerOFF();

protected:
    void onStart() override;

private:
    enum class End { AsFlagSays, Lit, Dark };
    plat::Sequence flicker(End end);
};
