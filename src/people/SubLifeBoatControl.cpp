// The forced launch of a deck boat.
#include "people/SubLifeBoatControl.h"

#include "people/LifeBoatdeploy.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace plat;

// The first sea contact, or a direct DeployForce call, starts three timed tracks side by side. The
// crew appear one by one, the boat animation starts after AniDelay and leads to the swap
// engageDelay later, and the cover animation starts at 15 s with the cover removed at 26 s. Once
// keeps a second contact from starting them again.
void SubLifeBoatControl::onStart() {
    show(BoatFloat, false);
    show(Staff, false);
}

void SubLifeBoatControl::onTriggerEnter(const Contact& contact) {
    if (contact.compareTag("OceanSurface")) DeployForce();
}

void SubLifeBoatControl::DeployForce() {
    if (!Once) return;
    Once = false;
    startSequence(&SubLifeBoatControl::CrewSequence);
    callLater(&SubLifeBoatControl::BoatAnimation, AniDelay);
    callLater(&SubLifeBoatControl::CoverAnimation, 15.0);
}

Sequence SubLifeBoatControl::CrewSequence() { return showCrewOneByOne(Staff, minDelay, maxDelay, random()); }

void SubLifeBoatControl::waitforPassengers() { show(Staff, false); }

void SubLifeBoatControl::BoatAnimation() {
    // Scheduled before the animator is looked up, so the swap takes place even when there is no
    // animation to play.
    callLater(&SubLifeBoatControl::EngageBoat, engageDelay);
    if (Animator* a = Amin.get()) a->play("LifeBoatForce");
    else log().warning("SubLifeBoatControl: no Amin on " + gameObject().name());
}

void SubLifeBoatControl::CoverAnimation() {
    Animator* cover = CoverAni.get();
    if (!cover) return;
    cover->play("LifeBoat_cover");
    callLater(&SubLifeBoatControl::RemoveCover, 11.0);
}

void SubLifeBoatControl::RemoveCover() {
    // Looked up again because the cover may have gone during the 11 s wait.
    if (Animator* cover = CoverAni.get()) destroy(&cover->gameObject());
}

void SubLifeBoatControl::EngageBoat() {
    GameObject* floating = BoatFloat.get();
    if (!floating) {
        log().warning("SubLifeBoatControl: no BoatFloat on " + gameObject().name());
    } else {
        // Detached first, so that destroying the deck boat below cannot take a floating boat
        // parented under it along.
        floating->transform().detach();
        floating->setActive(true);
    }
    if (GameObject* deck = BoatDestroy.get()) destroy(deck);
}
