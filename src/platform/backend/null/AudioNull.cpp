// The silent audio backend: voices keep their play position by game time.
#include "platform/backend/null/AudioNull.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace plat {

// Sources are synced before the time check, so a step with no time still brings them up to date
// but moves no voice.
void NullAudio::update(World& world, double dt) {
    syncSources(world);
    // Written as a negation so that a NaN step returns here too.
    if (!(dt > 0)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) {
            double len = v.clip->length();
            // A negative pitch counts as 0: the voice holds its place and does not run backwards.
            v.position += dt * std::max(0.f, v.settings.pitch);
            if (v.position >= len) {
                // Looping keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5 s. A zero length
                // must not reach fmod, which would give NaN.
                if (v.settings.loop && len > 0) {
                    // A pitch without bound leaves no place in the loop to tell: it starts again.
                    v.position = std::isfinite(v.position) ? std::fmod(v.position, len) : 0.0;
                } else {
                    // erase returns the next voice, so the increment below is skipped.
                    it = voices_.erase(it);
                    continue;
                }
            }
        }
        ++it;
    }
}

VoiceId NullAudio::play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings, double offset) {
    // 0 stands for no voice; ids count up from 1.
    if (!clip || clip->frames() == 0) return 0;
    VoiceId id = next_++;
    // clamp lets NaN through, and a NaN position would never reach the clip's end. An offset past
    // the end starts at the end, so the next timed update drops the voice or wraps it.
    const double start = std::isnan(offset) ? 0.0 : std::clamp(offset, 0.0, static_cast<double>(clip->length()));
    voices_[id] = Voice{clip, settings, start, false};
    return id;
}

void NullAudio::setSettings(VoiceId voice, const VoiceSettings& settings) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void NullAudio::stop(VoiceId voice) { voices_.erase(voice); }

void NullAudio::setPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

bool NullAudio::alive(VoiceId voice) const { return voices_.count(voice) != 0; }

// A paused voice is still alive, but not playing.
bool NullAudio::playing(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

double NullAudio::position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudio::setPosition(VoiceId voice, double seconds) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.position =
            std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, static_cast<double>(it->second.clip->length()));
}

float NullAudio::gain(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.f : voiceGain(it->second.settings, listener_);
}

std::size_t NullAudio::audibleVoiceCount() const {
    std::size_t n = 0;
    for (const auto& [id, v] : voices_)
        if (!v.paused && voiceGain(v.settings, listener_) > 1e-3f) ++n;
    return n;
}

} // namespace plat
