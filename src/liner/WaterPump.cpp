// The pump's jet ramp and its sound loop and fades.
#include "liner/WaterPump.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <algorithm>

using namespace plat;

// Moves the jet's rate towards a target frame by frame, while separate sequences repeat the sound
// clip and fade its volume. Ramps and fades are kept in handles, and a new one is started only
// after the held one is stopped, so two of a kind never write against each other. Creation has to
// come first, since it zeroes the rate and picks the source that the sound sequences use. StopPump
// sets isNotWorking, after which StartPump returns at once.
void WaterPump::onCreate() {
    if (ParticleSystem* jet = waterEffect.get()) {
        currentRate = 0.f;
        jet->emissionRate = 0.f;
    }
    setUpSource();
}

void WaterPump::setUpSource() {
    GameObject* holder = SoundPoint.get();
    if (!holder) holder = &gameObject();
    // Written back so that the field names the object really used, even when it was unset.
    SoundPoint = holder;
    AudioSource* source = holder->getComponent<AudioSource>();
    if (!source) source = &holder->addComponent<AudioSource>();
    source->spatialBlend = 1.f;
    source->rolloffMode = RolloffMode;
    source->minDistance = MinDistance;
    source->maxDistance = MaxDistance;
    source->loop = false;
    source->playOnAwake = false;
    source->setVolume(0.f);
    pumpAudioSource = source;
}

void WaterPump::stopHeld(SequenceHandle& h) {
    if (isRunning(h)) stopSequence(h);
    h = {};
}

void WaterPump::StartPump() {
    if (isNotWorking || !waterEffect) return;
    stopHeld(rampSequence);
    rampSequence = startSequence(RampEmissionToTarget(targetRate));
    StartPumpAudio();
}

void WaterPump::writeRate() {
    if (ParticleSystem* jet = waterEffect.get()) jet->emissionRate = currentRate;
}

// Each frame moves the rate by at most rampSpeed times the frame time. With the defaults, 0 to 77
// at 30 per second takes about 2.6 s. A rampSpeed of 0 would leave the loop waiting for ever short
// of its target.
Sequence WaterPump::RampEmissionToTarget(float targetValue) {
    while (!approximately(currentRate, targetValue)) {
        currentRate = moveTowards(currentRate, targetValue, rampSpeed * time().deltaTime());
        writeRate();
        co_await NextFrame{};
    }
    rampSequence = {};
}

std::shared_ptr<AudioClip> WaterPump::pickClip() {
    // Empty entries of the list are never put on the source.
    std::vector<std::shared_ptr<AudioClip>> usable;
    for (const auto& c : SoundClip)
        if (c) usable.push_back(c);
    return randomClip(usable, random());
}

void WaterPump::StartPumpAudio() {
    const bool anyClip = std::any_of(SoundClip.begin(), SoundClip.end(), [](const auto& c) { return c != nullptr; });
    // The loop raises this flag and StopPump lowers it, so a repeated start does not lay a second
    // loop over the same source.
    if (!anyClip || audioLoopRunning) return;
    pumpAudioLoopSequence = startSequence(PumpAudioLoop());
}

Sequence WaterPump::PumpAudioLoop() {
    audioLoopRunning = true;
    for (bool first = true;; first = false) {
        std::shared_ptr<AudioClip> clip = pickClip();
        if (AudioSource* source = pumpAudioSource.get()) {
            source->clip = clip;
            if (first) {
                source->setVolume(0.f);
                source->play();
                stopHeld(audioFadeSequence);
                // The fade-in lasts as long as the first clip: with a 3 s clip and Soundlevel 1
                // the volume is 0.5 after 1.5 s.
                audioFadeSequence = startSequence(FadeAudioOverTime(0.f, Soundlevel, clip ? clip->length() : 0.f));
            } else {
                source->setVolume(Soundlevel);
                source->play();
            }
        }
        // A delay of 0 or less still waits one frame, so the loop never spins inside a frame.
        if (repeatDelay > 0.f) co_await Wait{repeatDelay};
        else co_await NextFrame{};
    }
}

// A duration of 0 skips the loop, and with it the division, and goes straight to endVolume. The
// source is looked up anew on each pass because it may go away between frames.
Sequence WaterPump::FadeAudioOverTime(float startVolume, float endVolume, float duration) {
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += time().deltaTime();
        if (AudioSource* s = pumpAudioSource.get())
            s->setVolume(startVolume + (endVolume - startVolume) * std::min(1.f, elapsed / duration));
        co_await NextFrame{};
    }
    if (AudioSource* s = pumpAudioSource.get()) s->setVolume(endVolume);
}

void WaterPump::StopPump() {
    if (!waterEffect) return;
    stopHeld(rampSequence);
    rampSequence = startSequence(RampEmissionToTarget(0.f));
    // The loop must end before the fade-out, or its next pass would set the volume back to
    // Soundlevel and play again.
    if (isRunning(pumpAudioLoopSequence)) stopSequence(pumpAudioLoopSequence);
    pumpAudioLoopSequence = {};
    audioLoopRunning = false;
    stopHeld(audioFadeSequence);
    audioFadeSequence = startSequence(FadeOutAndStop(AudioFadeDurationRemaining()));
    isNotWorking = true;
}

float WaterPump::AudioFadeDurationRemaining() const {
    const AudioSource* s = pumpAudioSource.get();
    if (!s || !s->clip || !s->isPlaying()) return 1.f;
    // Fits the fade to the rest of the clip: a 5 s clip at 3.5 s gives 1.5 s.
    return std::max(0.1f, s->clip->length() - s->playPosition());
}

Sequence WaterPump::FadeOutAndStop(float duration) {
    const AudioSource* at = pumpAudioSource.get();
    // Starting from the volume found here avoids a jump when the pump stops during its fade-in:
    // from 0.4, half the duration gives 0.2.
    const float startVolume = at ? at->volume() : 0.f;
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += time().deltaTime();
        if (AudioSource* s = pumpAudioSource.get())
            s->setVolume(startVolume * (1.f - std::min(1.f, elapsed / duration)));
        co_await NextFrame{};
    }
    if (AudioSource* s = pumpAudioSource.get()) {
        s->setVolume(0.f);
        s->stop();
    }
}
