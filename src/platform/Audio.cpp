// What every audio backend shares: the distance roll-off, one-shots at a point, and the sources and
// listener that the platform's components keep in step with the voices.
#include "platform/Audio.h"

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

namespace plat {

float attenuation(RolloffMode mode, float distance, float minDistance, float maxDistance, const Curve* custom) {
    float d = std::isnan(distance) || distance < 0.f ? 0.f : distance;
    float lo = std::isfinite(minDistance) && minDistance > 0.f ? minDistance : 0.f;
    float hi = std::isnan(maxDistance) ? lo : std::max(lo, maxDistance);
    if (mode == RolloffMode::Custom && custom && !custom->keys.empty()) {
        float x = hi > 0.f ? std::clamp(d / hi, 0.f, 1.f) : 1.f;
        return std::clamp(custom->evaluate(x), 0.f, 1.f);
    }
    if (d <= lo) return 1.f;
    if (mode == RolloffMode::Linear) {
        if (d >= hi) return 0.f;
        return 1.f - (d - lo) / (hi - lo);
    }
    // Logarithmic (and a custom mode without keys): the inverse-distance law, held flat past the far end.
    return lo / std::min(d, hi);
}

float voiceGain(const VoiceSettings& s, Vec3 listener) {
    if (s.mute) return 0.f;
    float volume = std::max(0.f, s.volume);
    float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    if (!(blend > 0.f)) return volume; // a blend that is not a number reads as plain, as the backends play it
    float fade =
        attenuation(s.rolloff, glm::length(s.position - listener), s.minDistance, s.maxDistance, &s.customRolloff);
    return volume * ((1.f - blend) + blend * fade);
}

// ---- tracking, shared by every backend ----------------------------------------------------------------

VoiceId Audio::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    if (!clip) return 0;
    VoiceSettings s;
    s.volume = std::max(0.f, volume);
    s.spatialBlend = 1.f;
    s.position = position;
    return play(clip, s, 0);
}

void Audio::track(AudioSource& source) {
    Ref<AudioSource> r(source);
    if (std::find(tracked_.begin(), tracked_.end(), r) == tracked_.end()) tracked_.push_back(r);
}

void Audio::attachListener(AudioListener& listener) {
    Ref<AudioListener> r(listener);
    if (std::find(listeners_.begin(), listeners_.end(), r) == listeners_.end()) listeners_.push_back(r);
}

void Audio::detachListener(AudioListener& listener) {
    Ref<AudioListener> r(listener);
    std::erase(listeners_, r);
}

void Audio::syncSources(World& world) {
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    Transform* ear = nullptr;
    for (auto& l : listeners_)
        if (l->isActiveAndEnabled()) {
            ear = &l->transform();
            break;
        }
    // Without a listener component the sound is heard at the main camera, else at the first camera on.
    if (!ear) {
        Camera* cam = Camera::main(world);
        if (!cam) {
            auto all = Camera::allCameras(world);
            if (!all.empty()) cam = all.front();
        }
        if (cam) ear = &cam->transform();
    }
    if (ear) setListener(ear->position(), ear->rotation());
    std::erase_if(tracked_, [](const Ref<AudioSource>& s) { return !s || !s->syncVoices(); });
}

} // namespace plat
