// First stage marker: faster sinking, the lists, and the night-time power dips.
#include "liner/SINKfast1.h"

#include "gameflow/SceneNames.h"
#include "liner/SinkStages.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "world/DayNight.h"

#include <string>

using namespace plat;

// Reacts once to the marker touching an object tagged "OceanSurface": it plays two sounds, sets
// new growth values on the liner, removes one list of objects and shows another. Start-up arms the
// Once flag and finds the objects the contact needs. If the hull animator exists and DN is false
// at that moment, two power dips follow on timers, the second scheduled by the first.
void SINKfast1::onStart() {
    Once = true;
    NORVESSA3 = find(names::kNorvessa3);
    sinkstages::hideOwnMesh(*this);
    DayNight = find(names::kDayNightControl);
    GameObject* hull = find(names::kNorvessaHull);
    Hulllights = hull ? hull->getComponent<Animator>() : nullptr;
    plat::show(EnableList, false);
    if (AutoFindOrigin) {
        GameObject* origin = find("CHATTERpoints");
        // A failed search replaces any origin bound in the scene with null; the contact then plays
        // its sounds at the marker's own position.
        AudioOrigin = origin ? &origin->transform() : nullptr;
    }
}

void SINKfast1::onTriggerEnter(const Contact& contact) {
    if (!Once || !contact.compareTag("OceanSurface")) return;
    log().info("SINKFAST ONE ACTIVATED");
    const Vec3 at = AudioOrigin ? AudioOrigin->position() : transform().position();
    audio().playClipAtPoint(randomClip(playsound, random()), at, Soundlevel);
    audio().playClipAtPoint(randomClip(playsound2, random()), at, 1.f);
    GameObject* holder = DayNight.get();
    // The leading :: is needed because the member named DayNight hides the class inside this one.
    const ::DayNight* dn = holder ? holder->getComponent<::DayNight>() : nullptr;
    if (Hulllights && dn && !dn->DN) callLater(&SINKfast1::PowerDip1, random().range(1, 15)); // whole 1 to 14 s
    Once = false;
    sinkstages::setGrowth(NORVESSA3.get(), 7.4e-8f, 1e-5f, log());
    plat::destroyAll(*this, DestroyList);
    plat::show(EnableList, true);
}

void SINKfast1::PowerDip1() {
    log().info("POWER DIP ONE     POWER DIP ONE");
    if (Animator* a = Hulllights.get()) a->play("POWERdip");
    // Added to the first delay of 1 to 14 s, this puts the second dip 71 to 103 s after the
    // contact.
    callLater(&SINKfast1::PowerDip2, random().range(70, 90)); // whole 70 to 89 s
}

void SINKfast1::PowerDip2() {
    log().info("POWER DIP TWO     POWER DIP TWO");
    if (Animator* a = Hulllights.get()) a->play("POWERdip2");
}
