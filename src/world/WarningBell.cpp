// The warning bell.
#include "world/WarningBell.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace plat;

// Plays a random clip when an object tagged ICE enters the trigger, then ignores contacts until a
// timed `ResetTrigger` re-arms it 60 seconds later.
void WarningBell::onStart() {
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) source = &gameObject().addComponent<AudioSource>();
    audioSource = source;
}

void WarningBell::onTriggerEnter(const Contact& contact) {
    if (!canTrigger_ || !contact.compareTag("ICE")) return;
    log().info("Player entered the warning bell area!");
    if (AudioSource* source = audioSource.get(); source && !sounds.empty())
        source->playOneShot(randomClip(sounds, random()), 1.f);
    // This runs even when no clip could be played, so a silent contact also uses up the minute.
    canTrigger_ = false;
    callLater(&WarningBell::ResetTrigger, 60.0);
}
