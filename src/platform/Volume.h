// The post-processing volume: a profile of overrides (bloom; colour adjustments) that the renderer lays
// over the finished 3D image in one full-screen pass, blended by each volume's weight.
#pragma once

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

#include <memory>
#include <vector>

namespace plat {

/// A value a profile may override; without its override switch on the volume leaves it alone.
struct VolumeParameter {
    bool overrideState = false;
    float value = 0.f;
    /// Turns the override on or off (the value stays).
    void Override(bool on) { overrideState = on; }
    /// Sets the value and turns the override on.
    void set(float v) { value = v, overrideState = true; }
};

/// Glow around what is brighter than the threshold (0 to 1 of the picture's brightness).
struct Bloom {
    bool active = true;
    VolumeParameter threshold{false, 0.9f};
    VolumeParameter intensity{false, 0.f};
};

/// Saturation (-100 grey to 100 doubled), hue shift (degrees, -180 to 180) and post exposure (stops).
struct ColorAdjustments {
    bool active = true;
    VolumeParameter postExposure{false, 0.f};
    VolumeParameter saturation{false, 0.f};
    VolumeParameter hueShift{false, 0.f};
};

/// The overrides a volume holds; an effect the profile lacks is not there (a null pointer).
class VolumeProfile : public Asset {
public:
    std::unique_ptr<Bloom> bloom;
    std::unique_ptr<ColorAdjustments> colorAdjustments;

    /// The profile's bloom settings, or nullptr.
    Bloom* tryGetBloom() const { return bloom.get(); }
    /// The profile's colour adjustments, or nullptr.
    ColorAdjustments* tryGetColorAdjustments() const { return colorAdjustments.get(); }
};

/// What the renderer applies after the scene: every volume's overrides blended.
struct PostEffects {
    float bloomThreshold = 0.9f, bloomIntensity = 0.f;
    float postExposure = 0.f, saturation = 0.f, hueShift = 0.f;
    /// Whether the pass changes anything.
    bool any() const { return bloomIntensity > 0.f || postExposure != 0.f || saturation != 0.f || hueShift != 0.f; }
};

class Volume : public Component {
public:
    static constexpr const char* kTypeName = "Volume";

    /// Global volumes act wherever the camera is (the only kind the renderer applies).
    bool isGlobal = true;
    /// 0 to 1: how far the overrides move the values from what lower volumes left.
    float weight = 1.f;
    /// Volumes apply in rising priority (later ones win).
    float priority = 0.f;
    std::shared_ptr<VolumeProfile> profile;

    NV_FIELDS(isGlobal, weight, priority, profile)

    /// The effects of `volumes` (enabled, global ones) laid over the defaults in rising priority.
    static PostEffects blend(const std::vector<const Volume*>& volumes);
};

} // namespace plat
