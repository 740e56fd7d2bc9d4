// Plays a random clip a set number of times, each on a new positional source of its own, the first fading
// in when asked and the last fading out (a ship's horn, a series of calls).
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
class AudioSource;
} // namespace plat

class PlaySoundAmount : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlaySoundAmount";

    int RepeatAmount = 0;   ///< plays in all (at least one)
    float Soundlevel = 0.f; ///< play volume; 0 once the last fade-out ends
    float Delaytime = 0.f;  ///< game seconds between the starts of two plays
    std::vector<std::shared_ptr<plat::AudioClip>> SoundClip;
    plat::RolloffMode RolloffMode = plat::RolloffMode::Logarithmic; ///< applied to each new source
    float MinDistance = 0.f;
    float MaxDistance = 0.f;
    plat::Ref<plat::GameObject> SoundPoint; ///< where the sources go: its own object
    bool FadeIn = false;                    ///< fade the first play in over the clip's length

    NV_FIELDS(RepeatAmount, Soundlevel, Delaytime, SoundClip, RolloffMode, MinDistance, MaxDistance, SoundPoint, FadeIn)
    NV_OPS(PlayRepeatSound)

    /// One play; schedules the next until `RepeatAmount` plays have started.
    void PlayRepeatSound();
    int currentPlayCount() const { return currentPlayCount_; }

protected:
    void onStart() override;

private:
    plat::AudioSource* newSource(const std::shared_ptr<plat::AudioClip>& clip);
    plat::Sequence FadeInSource(plat::Ref<plat::AudioSource> source, float duration);
    plat::Sequence FadeOutSource(plat::Ref<plat::AudioSource> source, float duration);

    std::vector<plat::Ref<plat::AudioSource>> activeSoundSources;
    int currentPlayCount_ = 0;
};
