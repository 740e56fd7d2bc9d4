// Loops random clips on a positional source of its own object (engine rooms, sea wash, crowd murmur): each
// cycle starts a little before the last clip ends, with an optional random pause between cycles.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
class AudioSource;
} // namespace plat

class PlayConstantSound : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlayConstantSound";

    float Soundlevel = 0.f;                                  ///< not applied: the source keeps its own volume
    std::vector<std::shared_ptr<plat::AudioClip>> otherClip; ///< the clips to loop through
    plat::Ref<plat::AudioSource> SorceOfsound;               ///< the source on its own object, added if missing
    bool PlaySoundOn = false;                                ///< a new cycle starts only while set
    bool RandomPlay = false;                                 ///< add a random pause between cycles
    float RandomPlayTime = 0.f;                              ///< game seconds, longest extra pause
    bool RandomSoundLevel = false;                           ///< not applied
    bool DontPlayFirst = false;                              ///< the first cycle is silent

    NV_FIELDS(Soundlevel, otherClip, SorceOfsound, PlaySoundOn, RandomPlay, RandomPlayTime, RandomSoundLevel,
              DontPlayFirst)
    NV_OPS(ReplayClips)

    /// Starts the next cycle while `PlaySoundOn` is set.
    void ReplayClips();

protected:
    void onStart() override;

private:
    plat::Sequence Cycle();

    std::shared_ptr<plat::AudioClip> RepeatingClip;
};
