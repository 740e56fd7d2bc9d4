// Hull doors that swing open under water.
#include "liner/HulldoorsOpen.h"

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"

#include <string>

using namespace plat;

// Opens one or both hull doors at a random moment after the marker meets a trigger tagged
// "OceanSurface". onCreate draws whether the marker is live and switches both door animators off,
// so the doors stay still until OpenDoors1 or OpenDoors2 switches one on through openDoor.
void HulldoorsOpen::onCreate() {
    inert_ = random().range(1, 4) != 2; // two markers in three
    if (Animator* a = anim1.get()) a->setEnabled(false);
    if (Animator* a = anim2.get()) a->setEnabled(false);
    if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setEnabled(false);
}

void HulldoorsOpen::onTriggerEnter(const Contact& contact) {
    if (inert_ || !Once || !contact.compareTag("OceanSurface")) return;
    log().info("HulldoorsOpen: Triggered by OceanSurface");
    Once = false;
    const int a = random().range(1, 3);
    const double t = random().range(0, 10); // whole seconds 0 to 9
    if (a == 2) {
        callLater(&HulldoorsOpen::OpenDoors1, t);
    } else {
        callLater(&HulldoorsOpen::OpenDoors2, t);
        // When a is 1, the second door opens after t, and one time in three the first gets its own
        // delay of 0 to 5 s, so it may even open earlier.
        if (random().range(1, 4) == 2) callLater(&HulldoorsOpen::OpenDoors1, random().range(0, 6));
    }
    if (!playsound.empty())
        audio().playClipAtPoint(randomClip(playsound, random()), transform().position(), Soundlevel);
    // The longest delay is 9 s, so 10.2 s lets the timed openings run before the marker goes.
    destroyObject(10.2);
}

void HulldoorsOpen::openDoor(const Ref<Animator>& anim, const char* which) {
    log().info(std::string("HulldoorsOpen") + which + "...: Triggered by OceanSurface");
    if (Animator* a = anim.get()) a->setEnabled(true);
    else log().warning(std::string("HulldoorsOpen: anim") + which + " missing on " + gameObject().name());
}

void HulldoorsOpen::OpenDoors1() { openDoor(anim1, "1"); }
void HulldoorsOpen::OpenDoors2() { openDoor(anim2, "2"); }
