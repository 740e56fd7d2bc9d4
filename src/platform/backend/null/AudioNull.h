// The null audio backend: silent voices that keep time.
#pragma once

#include "platform/Audio.h"

#include <map>
#include <memory>

namespace plat {

/// Plays nothing, yet keeps each voice's play position, playing state and clip length by game time, so that
/// headless runs and tests see sources end, loop and fade as they would with sound.
class NullAudio final : public Audio {
public:
    void update(World& world, double dt) override;
    VoiceId play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings, double offset = 0) override;
    void setSettings(VoiceId voice, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    bool alive(VoiceId voice) const override;
    bool playing(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void setPosition(VoiceId voice, double seconds) override;
    float gain(VoiceId voice) const override;
    std::size_t voiceCount() const override { return voices_.size(); }
    std::size_t audibleVoiceCount() const override;
    void setListener(Vec3 position, Quat) override { listener_ = position; }
    Vec3 listenerPosition() const override { return listener_; }

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        double position = 0;
        bool paused = false;
    };
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    Vec3 listener_{0.f};
};

} // namespace plat
