// Positional audio behind one interface: voices that play clips, the listener, and the distance roll-off.
//
// Sections: roll-off; voice settings; the interface; the null backend.
#pragma once

#include "platform/Curve.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace plat {

class World;
class AudioClip;
class AudioSource;
class AudioListener;

// ---- roll-off ----------------------------------------------------------------------------------------

/// How a positional sound fades with distance.
NV_ENUM(RolloffMode, Logarithmic, Linear, Custom)

/// The distance gain in [0, 1] at `distance` from a sound with the given range:
/// Logarithmic: 1 up to `minDistance`, then minDistance / distance, held from `maxDistance` on;
/// Linear: 1 up to `minDistance`, falling in a straight line to 0 at `maxDistance`;
/// Custom: `custom` evaluated at distance / maxDistance (clamped to [0, 1]); without keys it reads as Logarithmic.
float attenuation(RolloffMode mode, float distance, float minDistance, float maxDistance,
                  const Curve* custom = nullptr);

// ---- voice settings ----------------------------------------------------------------------------------

/// What a playing voice sounds like; a source pushes its own each frame.
struct VoiceSettings {
    float volume = 1.f; ///< read as 0 when below 0
    float pitch = 1.f;  ///< play rate; read as 0 when below 0
    bool loop = false;
    float spatialBlend = 0.f; ///< 0: plain (no distance fade), 1: fully positional
    RolloffMode rolloff = RolloffMode::Logarithmic;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    Curve customRolloff; ///< for RolloffMode::Custom
    bool mute = false;
    Vec3 position{0.f}; ///< world position of the voice
};

/// The gain a voice plays at for a listener at `listener`: volume times the blend of 1 and the distance gain.
float voiceGain(const VoiceSettings& s, Vec3 listener);

/// Names one voice of a backend; 0 is none. Ids are never reused, so an old id reads as ended.
using VoiceId = std::uint64_t;

// ---- the interface -----------------------------------------------------------------------------------

class Audio {
public:
    virtual ~Audio() = default;
    /// Advances playback by one frame of `dt` game seconds (backends call syncSources first).
    virtual void update(World& world, double dt) = 0;

    /// Starts `clip` at `offset` seconds; 0 when the clip is absent or empty or no voice is free.
    virtual VoiceId play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings, double offset = 0) = 0;
    /// Changes what a live voice sounds like (an ended voice is ignored).
    virtual void setSettings(VoiceId voice, const VoiceSettings& settings) = 0;
    /// Ends a voice; it cannot be resumed.
    virtual void stop(VoiceId voice) = 0;
    /// Holds or resumes a voice at its play position.
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    /// Whether the voice is alive (playing or paused).
    virtual bool alive(VoiceId voice) const = 0;
    /// Whether the voice is alive and not paused.
    virtual bool playing(VoiceId voice) const = 0;
    /// Play position in seconds into the clip (0 for an ended voice).
    virtual double position(VoiceId voice) const = 0;
    /// Moves the play position (clamped into the clip).
    virtual void setPosition(VoiceId voice, double seconds) = 0;
    /// The gain the voice is heard at now (volume, mute and the listener's distance), 0 for an ended voice.
    virtual float gain(VoiceId voice) const = 0;
    /// Live voices (one-shots included).
    virtual std::size_t voiceCount() const = 0;
    /// Live voices playing (not paused) at a gain above a thousandth: the ones a player hears.
    virtual std::size_t audibleVoiceCount() const = 0;

    /// Where the sound is heard from.
    virtual void setListener(Vec3 position, Quat rotation) = 0;
    virtual Vec3 listenerPosition() const = 0;

    /// A one-shot sound at a world point (fully positional, logarithmic from 1 to 500 units); an absent clip
    /// plays nothing and a volume below 0 reads 0.
    VoiceId playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume = 1.f);

    // ---- sources and the listener, kept by the platform's components --------------------------------
    /// Keeps a source's voices following its settings and position until it stops.
    void track(AudioSource& source);
    /// Lists a listener component; the sound is heard from the earliest listed one that is still on.
    void attachListener(AudioListener& listener);
    void detachListener(AudioListener& listener);
    /// Pushes every tracked source's settings and the listener's pose to the voices.
    void syncSources(World& world);

private:
    std::vector<Ref<AudioSource>> tracked_;
    std::vector<Ref<AudioListener>> listeners_;
};

} // namespace plat
