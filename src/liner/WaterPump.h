// A bilge pump discharging over the side: a water jet whose rate ramps up when the pump starts and down when
// it fails, and a positional pump sound that fades in, repeats a clip every few seconds and fades out.
// A failed pump never starts again.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
class AudioSource;
class ParticleSystem;
} // namespace plat

class WaterPump : public plat::Component {
public:
    static constexpr const char* kTypeName = "WaterPump";

    plat::Ref<plat::ParticleSystem> waterEffect; ///< the jet; its emission rate is what the ramp writes
    bool isNotWorking = false;                   ///< set by StopPump; such a pump ignores StartPump
    float targetRate = 77.f;                     ///< emission of a running pump, particles per second
    float rampSpeed = 30.f;                      ///< change of the emission rate, particles per second per second
    float currentRate = 0.f;                     ///< the jet's emission rate now, particles per second
    std::vector<std::shared_ptr<plat::AudioClip>> SoundClip;
    float Soundlevel = 1.f; ///< pump volume, 0 to 1
    plat::RolloffMode RolloffMode = plat::RolloffMode::Logarithmic;
    float MinDistance = 1.f;                ///< world units
    float MaxDistance = 50.f;               ///< world units
    plat::Ref<plat::GameObject> SoundPoint; ///< where the pump's source lives; its own object when unset
    float repeatDelay = 4.f;                ///< game seconds between two pump clips
    plat::Ref<plat::AudioSource> pumpAudioSource;
    bool audioLoopRunning = false;

    NV_FIELDS(waterEffect, isNotWorking, targetRate, rampSpeed, currentRate, SoundClip, Soundlevel, RolloffMode,
              MinDistance, MaxDistance, SoundPoint, repeatDelay, pumpAudioSource, audioLoopRunning)
    NV_OPS(StartPump, StopPump, StartPumpAudio)

    /// Ramps the jet up to `targetRate` and starts the sound loop; does nothing once the pump has failed.
    void StartPump();
    /// Ramps the jet down to 0, fades the sound out and marks the pump as failed for good.
    void StopPump();
    /// Starts the sound loop unless it runs already or there is no clip to play.
    void StartPumpAudio();
    /// Seconds left of the clip playing now (at least 0.1); 1 when nothing plays.
    float AudioFadeDurationRemaining() const;

protected:
    void onCreate() override;

private:
    plat::Sequence RampEmissionToTarget(float targetValue);
    plat::Sequence PumpAudioLoop();
    plat::Sequence FadeAudioOverTime(float startVolume, float endVolume, float duration);
    plat::Sequence FadeOutAndStop(float duration);
    void setUpSource();
    void writeRate();
    std::shared_ptr<plat::AudioClip> pickClip();
    void stopHeld(plat::SequenceHandle& h);

    plat::SequenceHandle rampSequence;
    plat::SequenceHandle pumpAudioLoopSequence;
    plat::SequenceHandle audioFadeSequence;
};
