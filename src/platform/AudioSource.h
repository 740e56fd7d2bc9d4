// Sound sources on scene objects, and the listener the sound is heard from.
#pragma once

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {

/// Plays a clip at its object's position; one main clip plus any number of one-shots on top.
class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";

    std::shared_ptr<AudioClip> clip;
    float pitch = 1.f;
    bool loop = false;
    /// 0: heard the same everywhere; 1: fully positional.
    float spatialBlend = 0.f;
    RolloffMode rolloffMode = RolloffMode::Logarithmic;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    /// Gain over distance / maxDistance, for RolloffMode::Custom.
    Curve customRolloff;
    /// Plays the clip each time the source is switched on.
    bool playOnAwake = true;
    bool mute = false;

    AudioSource() = default;
    /// Copies carry the settings, never the voices.
    AudioSource(const AudioSource& o);

    static void describe(ClassBuilder<AudioSource>& c);

    /// Volume in [0, 1]; values outside are clamped.
    float volume() const { return volume_; }
    void setVolume(float v);

    /// Starts the clip from the start (or from the play position set while stopped); no clip plays nothing,
    /// and a source that is switched off (or on an inactive object) logs a warning and plays nothing.
    void play();
    /// Stops the clip and every one-shot; the play position returns to 0.
    void stop();
    /// Holds the clip at its play position; unPause resumes it.
    void pause();
    void unPause();
    /// Plays `clip` once on top of whatever plays, at volume times `volumeScale`; an absent clip plays nothing.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
    /// The main clip or a one-shot is playing.
    bool isPlaying() const;
    /// Seconds into the main clip.
    float playPosition() const;
    void setPlayPosition(float seconds);

    /// The settings the voices play with now, at the object's world position (the backend's view).
    VoiceSettings voiceSettings(float volumeScale = 1.f) const;
    /// Pushes the settings to the live voices; false once nothing plays any more.
    bool syncVoices();

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    /// Voices belong to one source, never to its copies.
    struct Voices {
        VoiceId main = 0;
        float pendingOffset = 0.f;
        struct Shot {
            VoiceId id;
            float scale;
        };
        std::vector<Shot> shots;
        Voices() = default;
        Voices(const Voices&) {}
        Voices& operator=(const Voices&) { return *this; }
    };
    void stopAll();
    float volume_ = 1.f;
    Voices voices_;
};

/// Where the sound is heard from: the position and facing of its object. Without one enabled, the sound is
/// heard at the main camera (else the first enabled camera).
class AudioListener : public Component {
public:
    static constexpr const char* kTypeName = "AudioListener";

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace plat
