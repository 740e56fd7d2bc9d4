// The splash sound.
#include "world/PlayWaterSplash.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

// An empty list or an empty entry plays nothing.
void PlayWaterSplash::onStart() {
    audio().playClipAtPoint(plat::randomClip(playsound, random()), transform().position(), Soundlevel);
}
