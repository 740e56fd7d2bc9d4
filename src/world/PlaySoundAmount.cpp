// The repeating player.
#include "world/PlaySoundAmount.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace plat;

void PlaySoundAmount::onStart() {
    SoundPoint = gameObject();
    currentPlayCount_ = 0;
    PlayRepeatSound();
}

void PlaySoundAmount::PlayRepeatSound() {
    GameObject* point = SoundPoint.get();
    // Returning here also ends the series, because the next play is scheduled further down.
    if (SoundClip.empty() || !point) return;
    ++currentPlayCount_;
    auto clip = randomClip(SoundClip, random());
    AudioSource* source = newSource(clip);
    const float length = clip ? clip->length() : 0.f;
    if (currentPlayCount_ == 1 && FadeIn) {
        source->setVolume(0.f);
        source->play();
        startSequence(FadeInSource(Ref<AudioSource>(source), length));
    } else {
        source->setVolume(Soundlevel);
        source->play();
    }
    activeSoundSources.emplace_back(source);
    // With RepeatAmount 3, the first two plays each schedule another and the third fades out. With
    // 0 there is still one play, as the count is already 1 here.
    if (currentPlayCount_ < RepeatAmount) callLater(&PlaySoundAmount::PlayRepeatSound, Delaytime);
    else startSequence(FadeOutSource(Ref<AudioSource>(source), length));
    // The source goes once its clip has run, so the fades hold a Ref and test it after each frame.
    destroy(source, length);
}

// A source for each play lets plays overlap when Delaytime is shorter than the clip. SoundPoint
// must be set, which PlayRepeatSound checks first.
AudioSource* PlaySoundAmount::newSource(const std::shared_ptr<AudioClip>& clip) {
    auto& source = SoundPoint->addComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.spatialBlend = 1.f;
    source.rolloffMode = RolloffMode;
    source.minDistance = MinDistance;
    source.maxDistance = MaxDistance;
    return &source;
}

// At level 0.8 over 2 s, the volume is 0.2 after 0.5 s. A zero duration skips the loop, and with
// it the division.
Sequence PlaySoundAmount::FadeInSource(Ref<AudioSource> source, float duration) {
    for (float elapsed = 0.f; elapsed < duration && source;) {
        elapsed += time().deltaTime();
        source->setVolume(Soundlevel * clamp01(elapsed / duration));
        co_await NextFrame{};
    }
    if (AudioSource* s = source.get()) s->setVolume(Soundlevel);
}

Sequence PlaySoundAmount::FadeOutSource(Ref<AudioSource> source, float duration) {
    // Read once, so a change to Soundlevel during the fade does not disturb it.
    const float start = Soundlevel;
    for (float elapsed = 0.f; elapsed < duration && source;) {
        elapsed += time().deltaTime();
        source->setVolume(start * (1.f - clamp01(elapsed / duration)));
        co_await NextFrame{};
    }
    if (AudioSource* s = source.get()) s->setVolume(0.f);
    Soundlevel = 0.f;
}
