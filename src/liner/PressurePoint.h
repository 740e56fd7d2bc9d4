// A water jet at a point of the hull whose strength follows its depth once the water-line detector has
// reached it: harder the deeper it goes, bubbles past a fixed depth, and a fade-out and removal below its
// bottom depth.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
class ParticleSystem;
} // namespace plat

class PressurePoint : public plat::Component {
public:
    static constexpr const char* kTypeName = "PressurePoint";

    static constexpr float speedAtTop = 0.05f;  ///< jet start speed at `topY`, units per second
    static constexpr float rateAtTop = 8.f;     ///< emission at `topY`, particles per second
    static constexpr float rateAtBottom = 55.f; ///< emission at `bottomY`, particles per second
    static constexpr float stopDuration = 1.5f; ///< game seconds of the fade-out
    static constexpr float bubbleDepth = -0.049f;

    plat::Ref<plat::ParticleSystem> PressureEWater; ///< the jet
    float topY = 0.f;          ///< world height at and above which the jet is off (drawn at creation)
    float bottomY = 0.f;       ///< world height below which the jet fades out (drawn at creation)
    float speedAtBottom = 0.f; ///< jet start speed at `bottomY` (drawn at creation)
    bool CheckP = false;       ///< the point follows its depth; the water-line detector sets it
    bool destroyScheduled = false;
    bool bubblesSpawned = false;
    float stopElapsed = 0.f;             ///< game seconds into the fade-out
    float stopStartRate = 0.f;           ///< emission when the fade-out began
    bool FASTspray = false;              ///< a stronger jet
    plat::Ref<plat::GameObject> Bubbles; ///< bubble template
    float Soundlevel = 0.f;              ///< bubble sound volume
    std::vector<std::shared_ptr<plat::AudioClip>> PressureBubbles;

    NV_FIELDS(PressureEWater, topY, bottomY, speedAtBottom, CheckP, destroyScheduled, bubblesSpawned, stopElapsed,
              stopStartRate, FASTspray, Bubbles, Soundlevel, PressureBubbles)

    /// Emission for a depth factor t (0 at the bottom, 1 at the top).
    static float rateAt(float t) { return rateAtBottom - (rateAtBottom - rateAtTop) * t; }

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void drawDepths();
    void releaseBubbles();
    void fadeOutStep();
    void followDepth(float y);
    void ApplySpeed(plat::ParticleSystem* ps, float speed);
    void ApplyRate(plat::ParticleSystem* ps, float rate);
    float GetCurrentRate(const plat::ParticleSystem* ps) const;
    void StopEmissionOverTime(plat::ParticleSystem* ps);
    plat::Sequence DestroyAfterDelay(float seconds);
};
