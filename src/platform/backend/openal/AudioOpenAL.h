// Audio on OpenAL Soft: one AL source per voice, one AL buffer per clip, gains from the shared roll-off.
#pragma once

#include "platform/Audio.h"

#include <memory>
#include <string>

namespace plat {

class Log;

class AudioOpenAL final : public Audio {
public:
    /// Opens the default output device; with `loopback` a device that renders into memory by game time
    /// instead (no sound card needed, play positions advance exactly with the frames). nullptr and a message
    /// in `error` when OpenAL cannot serve.
    static std::unique_ptr<AudioOpenAL> open(Log& log, std::string& error, bool loopback = false);
    ~AudioOpenAL() override;
    AudioOpenAL(const AudioOpenAL&) = delete;
    AudioOpenAL& operator=(const AudioOpenAL&) = delete;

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
    std::size_t voiceCount() const override;
    std::size_t audibleVoiceCount() const override;
    void setListener(Vec3 position, Quat rotation) override;
    Vec3 listenerPosition() const override;

private:
    struct Impl;
    explicit AudioOpenAL(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace plat
