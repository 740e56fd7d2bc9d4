// Sound sources and the listener: settings pushed to the backend's voices every frame.
#include "platform/AudioSource.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

// Turns a source's fields into a VoiceSettings snapshot and hands it to the Audio backend with a
// clip, keeping only the voice ids it gets back, where 0 stands for no voice. play and playOneShot
// start voices and register the source through track; syncVoices forgets the voices that have
// ended and pushes fresh settings to the rest, which is how a changed field reaches a sound
// already playing. Disabling or destroying the source stops its voices. The copy constructor names
// each setting and leaves voices_ out, so a new setting has to be added to its list by hand.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), pitch(o.pitch), loop(o.loop), spatialBlend(o.spatialBlend),
      rolloffMode(o.rolloffMode), minDistance(o.minDistance), maxDistance(o.maxDistance),
      customRolloff(o.customRolloff), playOnAwake(o.playOnAwake), mute(o.mute), volume_(o.volume_) {}

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .enumField("rolloffMode", &AudioSource::rolloffMode, {"Logarithmic", "Linear", "Custom"})
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("customRolloff", &AudioSource::customRolloff)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("time", &AudioSource::playPosition, &AudioSource::setPlayPosition)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause);
}

// The NaN test comes first because std::clamp compares, and comparisons with NaN are false, so it
// would hand the NaN through.
void AudioSource::setVolume(float v) { volume_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

VoiceSettings AudioSource::voiceSettings(float volumeScale) const {
    VoiceSettings s;
    // Only the lower end is bounded: volume 0.5 at scale 3 gives 1.5. With 0 as the first
    // argument, std::max also turns a NaN product into 0.
    s.volume = std::max(0.f, volume_ * volumeScale);
    s.pitch = pitch;
    s.loop = loop;
    s.spatialBlend = clamp01(spatialBlend);
    s.rolloff = rolloffMode;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    if (rolloffMode == RolloffMode::Custom) s.customRolloff = customRolloff;
    s.mute = mute;
    s.position = transform().position();
    return s;
}

void AudioSource::play() {
    if (destroyed() || !clip) return;
    if (!isActiveAndEnabled()) {
        log().warning("AudioSource on " + gameObject().name() + " is switched off and cannot play");
        return;
    }
    Audio& a = audio();
    // A second play restarts the clip instead of layering it; one-shots keep sounding.
    if (voices_.main) a.stop(voices_.main);
    // The offset was clamped to the clip set at that time, and the clip may have changed since: 8
    // seconds stored for a long clip becomes 3 on a 3 second one.
    double offset = std::min<double>(voices_.pendingOffset, clip->length());
    // Used up here, so the next play starts from 0 unless a position is set again.
    voices_.pendingOffset = 0.f;
    voices_.main = a.play(clip, voiceSettings(), offset);
    if (voices_.main) a.track(*this);
}

void AudioSource::stop() {
    stopAll();
    voices_.pendingOffset = 0.f;
}

void AudioSource::stopAll() {
    // A source with no voices leaves before it asks for the backend at all.
    if (!voices_.main && voices_.shots.empty()) return;
    Audio& a = audio();
    if (voices_.main) a.stop(voices_.main);
    for (auto& s : voices_.shots) a.stop(s.id);
    voices_.main = 0;
    voices_.shots.clear();
}

void AudioSource::pause() {
    if (voices_.main) audio().setPaused(voices_.main, true);
}

void AudioSource::unPause() {
    if (voices_.main) audio().setPaused(voices_.main, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (destroyed() || !shot) return;
    if (!isActiveAndEnabled()) {
        log().warning("AudioSource on " + gameObject().name() + " is switched off and cannot play");
        return;
    }
    VoiceSettings s = voiceSettings(std::max(0.f, volumeScale));
    // voiceSettings copies the source's loop flag, which would make a one-shot of a looping source
    // repeat.
    s.loop = false;
    VoiceId id = audio().play(shot, s, 0);
    if (!id) return;
    // The scale is kept with the id because syncVoices works out the shot's volume anew from the
    // source's current volume.
    voices_.shots.push_back({id, std::max(0.f, volumeScale)});
    audio().track(*this);
}

bool AudioSource::isPlaying() const {
    if (destroyed()) return false;
    Audio& a = audio();
    if (voices_.main && a.playing(voices_.main)) return true;
    for (auto& s : voices_.shots)
        if (a.playing(s.id)) return true;
    return false;
}

float AudioSource::playPosition() const {
    if (voices_.main && !destroyed()) {
        Audio& a = audio();
        if (a.alive(voices_.main)) return static_cast<float>(a.position(voices_.main));
    }
    // With no live main voice this is the position waiting for the next play, or 0 when none was
    // set.
    return voices_.pendingOffset;
}

void AudioSource::setPlayPosition(float seconds) {
    // Without a clip the length is 0, so whatever is asked for becomes 0.
    float len = clip ? clip->length() : 0.f;
    float t = std::isnan(seconds) ? 0.f : std::clamp(seconds, 0.f, len);
    if (voices_.main && !destroyed() && audio().alive(voices_.main)) audio().setPosition(voices_.main, t);
    else voices_.pendingOffset = t;
}

bool AudioSource::syncVoices() {
    Audio& a = audio();
    // Ended voices are dropped before the pushes below, so settings go only to ids the backend
    // still reports alive.
    if (voices_.main && !a.alive(voices_.main)) voices_.main = 0;
    std::erase_if(voices_.shots, [&](const Voices::Shot& s) { return !a.alive(s.id); });
    if (voices_.main) a.setSettings(voices_.main, voiceSettings());
    for (auto& s : voices_.shots) {
        VoiceSettings v = voiceSettings(s.scale);
        v.loop = false;
        a.setSettings(s.id, v);
    }
    return voices_.main || !voices_.shots.empty();
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

// Unlike stop, this keeps pendingOffset, so a position set beforehand still applies to the next
// play.
void AudioSource::onDisable() { stopAll(); }

void AudioSource::onDestroy() { stopAll(); }

// ---- the listener -------------------------------------------------------------------------------------

void AudioListener::onEnable() { audio().attachListener(*this); }

void AudioListener::onDisable() { audio().detachListener(*this); }

} // namespace plat
