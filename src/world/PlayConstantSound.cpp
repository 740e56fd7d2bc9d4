// The looping player.
#include "world/PlayConstantSound.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace plat;

void PlayConstantSound::onStart() {
    // Overrides the stored value; ReplayClips starts nothing while the flag is clear.
    PlaySoundOn = true;
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) source = &gameObject().addComponent<AudioSource>();
    source->spatialBlend = 1.f;
    source->playOnAwake = false;
    SorceOfsound = source;
    ReplayClips();
}

// Each cycle calls back here at its end, so clearing the flag lets the current cycle finish, and a
// call during a running cycle adds a second loop beside it.
void PlayConstantSound::ReplayClips() {
    if (PlaySoundOn) startSequence(Cycle());
}

Sequence PlayConstantSound::Cycle() {
    RepeatingClip = randomClip(otherClip, random());
    // Without a clip that lasts, a cycle would wait nothing and come round again in every frame.
    if (!RepeatingClip || RepeatingClip->length() <= 0.f) {
        log().warning("PlayConstantSound: no clip with a length on \"" + gameObject().name() + "\"; the loop stops");
        co_return;
    }
    if (AudioSource* source = SorceOfsound.get()) {
        source->clip = RepeatingClip;
        if (!DontPlayFirst) source->play();
    }
    // The wait ends at about 91 % of the clip: 10 s for an 11 s clip.
    co_await Wait{RepeatingClip->length() / 1.1};
    if (RandomPlay) co_await Wait{random().range(0.f, RandomPlayTime)};
    // A silent first cycle still waits its full time; the next one sounds.
    DontPlayFirst = false;
    ReplayClips();
}
