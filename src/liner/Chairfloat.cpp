// Falling deck chair.
#include "liner/Chairfloat.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace plat;

// Plays a random clip when the chair starts, if there is one, then waits for a collision tagged
// OceanSurface; 4 seconds after it, Floating() puts a copy of the DeckChairfloat template in the
// chair's place and destroys the chair. Once2 is armed at the start and cleared by that contact,
// so later contacts schedule nothing more.
void Chairfloat::onStart() {
    Once2 = true;
    if (!RandomChairPlatesound.empty())
        audio().playClipAtPoint(randomClip(RandomChairPlatesound, random()), transform().position(),
                                random().range(0.42f, 0.44f));
}

void Chairfloat::onCollisionEnter(const Contact& contact) {
    if (!Once2 || !contact.compareTag("OceanSurface")) return;
    Once2 = false;
    callLater(&Chairfloat::Floating, 4.0);
}

void Chairfloat::Floating() {
    GameObject* original = DeckChairfloat.get();
    if (!original) {
        log().warning("Chairfloat: no DeckChairfloat template; " + gameObject().name() + " stays");
        return;
    }
    // The copy comes first because it takes its position and rotation from the chair about to be
    // destroyed.
    instantiate(*original, transform().position(), transform().rotation());
    destroyObject();
}
