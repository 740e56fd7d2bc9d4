// The grading per scene and its smooth-step easing.
#include "world/SaturationLerp.h"

#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/Volume.h"

#include <algorithm>
#include <string>

using namespace plat;

namespace {
constexpr float kEaseSeconds = 10.f;
constexpr float kStartSaturation = -120.f;
} // namespace

void SaturationLerp::onStart() {
    Volume* v = volume.get();
    colorAdjustments = v && v->profile ? v->profile->tryGetColorAdjustments() : nullptr;
    // Without a volume, a profile or colour adjustments there is nothing to grade, so no sequence
    // starts.
    if (!colorAdjustments) return;
    const std::string& scene = activeSceneName();
    float exposure = 0.f, end = 0.f;
    if (scene == names::kNorvessaSink) {
        exposure = 0.36f;
        end = -18.f;
        // Sunset alters this scene alone: slightly less saturation at the end, and a hue shift.
        if (settings().getString(keys::TimeOfDay) == keys::Sunset) {
            end = -20.f;
            colorAdjustments->hueShift.set(-7.f);
        }
    } else if (scene == names::kNorvessaIce1 || scene == names::kNorvessaIce2Pack) {
        exposure = 0.15f;
        end = -14.f;
    } else if (scene == names::kNorvessaIce1Fenmarra) {
        exposure = 0.36f;
        end = -20.f;
    } else {
        // Any other scene keeps the grading its profile already has.
        return;
    }
    // Exposure takes its final value at once; only the saturation is eased.
    colorAdjustments->postExposure.value = exposure;
    startSequence(LerpSaturation(kStartSaturation, end, kEaseSeconds));
}

Sequence SaturationLerp::LerpSaturation(float start, float end, float duration) {
    float elapsed = 0.f;
    while (elapsed < duration) {
        if (!colorAdjustments) co_return;
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // Smooth-step starts and ends with zero slope. With the range -120 to -20, 2.5 s of 10
        // gives t = 0.25, s = 0.15625 and a saturation of about -104.4.
        const float s = std::clamp(3.f * t * t - 2.f * t * t * t, 0.f, 1.f);
        colorAdjustments->saturation.value = start + (end - start) * s;
        elapsed += static_cast<float>(time().deltaTime());
        co_await NextFrame{};
    }
    // The loop stops without writing t = 1, so the exact end value is set here; a duration of zero
    // or less comes straight to this line.
    if (colorAdjustments) colorAdjustments->saturation.value = end;
    setEnabled(false);
}
