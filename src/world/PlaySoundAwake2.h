// A one-shot voice or event sound that plays each time its object is switched on: at once, after a random
// delay or twice, from the chatter origin "CHATTERpoints" or a point of its own. Some copies drop out at
// random so that a crowd does not speak as one.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
}

class PlaySoundAwake2 : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlaySoundAwake2";

    float Soundlevel = 0.f; ///< volume of every play
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;
    bool Dontplay1ststart = false;           ///< silent at the first switch-on
    int Play = 0;                            ///< switch-ons so far
    bool playtwice = false;                  ///< add a delayed second play
    bool DelayPlay = false;                  ///< play after a random delay instead of at once
    float DelayTime = 0.f;                   ///< game seconds, longest delay
    bool HalfVol2ndtime = false;             ///< halve `Soundlevel` before each delayed play
    bool randomsound = false;                ///< redraw `Soundlevel` from 0.15 to itself at each switch-on
    plat::Ref<plat::Transform> AudioOrigin;  ///< "CHATTERpoints" unless `CustomOrigin` is set
    plat::Ref<plat::Transform> CustomOrigin; ///< a point of its own to play from
    bool AutoFindOrigin = false;             ///< not read
    int AudioPriority = 128;                 ///< not read
    bool RandomDel = false;                  ///< one copy in three removes itself when created

    NV_FIELDS(Soundlevel, playsound, Dontplay1ststart, Play, playtwice, DelayPlay, DelayTime, HalfVol2ndtime,
              randomsound, AudioOrigin, CustomOrigin, AutoFindOrigin, AudioPriority, RandomDel)

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void playNow();
    void shrinkDelay();
    plat::Sequence DelayedPlay();

    bool removed_ = false;
};
