// The switch-on player.
#include "world/PlaySoundAwake2.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

using namespace plat;

void PlaySoundAwake2::onCreate() {
    // Drawn from 1, 2 and 3: a 2 removes the player.
    if (RandomDel && random().range(1, 4) == 2) {
        removed_ = true;
        destroy(this);
        return;
    }
    if (!CustomOrigin)
        if (GameObject* chatter = find("CHATTERpoints")) AudioOrigin = Ref<Transform>(&chatter->transform());
}

void PlaySoundAwake2::onEnable() {
    if (removed_) return; // it is going at the end of this frame and never speaks
    if (randomsound) Soundlevel = random().range(0.15f, Soundlevel);
    ++Play;
    if (DelayPlay) {
        // With Dontplay1ststart the delayed play still comes at every switch-on, the first included.
        startSequence(DelayedPlay());
        return;
    }
    if (Dontplay1ststart && Play < 2) return;
    if (!playsound.empty()) playNow();
    if (playtwice) {
        shrinkDelay();
        startSequence(DelayedPlay());
    }
}

void PlaySoundAwake2::shrinkDelay() { DelayTime = random().range(DelayTime * 0.5f, DelayTime); }

void PlaySoundAwake2::playNow() {
    Vec3 at = transform().position();
    if (AudioOrigin) {
        Transform* from = CustomOrigin ? CustomOrigin.get() : AudioOrigin.get();
        at = from->position();
    }
    audio().playClipAtPoint(randomClip(playsound, random()), at, Soundlevel);
}

Sequence PlaySoundAwake2::DelayedPlay() {
    co_await Wait{random().range(0.1f, DelayTime)};
    if (HalfVol2ndtime) Soundlevel *= 0.5f;
    if (!playsound.empty()) playNow();
}
