// An audio backend for tests that keeps the null backend's voices and writes down every play it is asked for.
#pragma once

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Time.h"
#include "platform/backend/null/AudioNull.h"

#include <memory>
#include <vector>

namespace test {

// Forwards each audio call to an inner null backend, so voice ids, positions and gains come from
// there, while play also notes the clip, settings and game time in a list for tests to read. Times
// come from a clock that the owner has to set; without one they are all 0. Nothing here removes
// entries, so the list keeps call order.
class RecordingAudio final : public plat::Audio {
public:
    struct Play {
        std::shared_ptr<plat::AudioClip> clip;
        plat::VoiceSettings settings;
        double at = 0; ///< game time of the play
    };
    std::vector<Play> plays;
    // Not owned: when set, it must stay alive for as long as play can be called.
    const plat::Time* clock = nullptr; ///< where play times are read from

    void update(plat::World& w, double dt) override { inner_.update(w, dt); }
    plat::VoiceId play(const std::shared_ptr<plat::AudioClip>& clip, const plat::VoiceSettings& s,
                       double offset = 0) override {
        // A null clip is not noted, though the call still reaches the inner backend. Settings are
        // copied, so a later setSettings leaves the entry as it was.
        if (clip) plays.push_back({clip, s, clock ? clock->time() : 0.0});
        return inner_.play(clip, s, offset);
    }
    void setSettings(plat::VoiceId v, const plat::VoiceSettings& s) override { inner_.setSettings(v, s); }
    void stop(plat::VoiceId v) override { inner_.stop(v); }
    void setPaused(plat::VoiceId v, bool p) override { inner_.setPaused(v, p); }
    bool alive(plat::VoiceId v) const override { return inner_.alive(v); }
    bool playing(plat::VoiceId v) const override { return inner_.playing(v); }
    double position(plat::VoiceId v) const override { return inner_.position(v); }
    void setPosition(plat::VoiceId v, double s) override { inner_.setPosition(v, s); }
    float gain(plat::VoiceId v) const override { return inner_.gain(v); }
    std::size_t voiceCount() const override { return inner_.voiceCount(); }
    std::size_t audibleVoiceCount() const override { return inner_.audibleVoiceCount(); }
    void setListener(plat::Vec3 p, plat::Quat q) override { inner_.setListener(p, q); }
    plat::Vec3 listenerPosition() const override { return inner_.listenerPosition(); }

private:
    plat::NullAudio inner_;
};

} // namespace test
