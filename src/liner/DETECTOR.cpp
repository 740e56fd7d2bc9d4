// Water-line detector: one reaction per tag of what enters it.
#include "liner/DETECTOR.h"

#include "liner/CleanUpPoint.h"
#include "liner/PressurePoint.h"
#include "liner/SmokeStackControl.h"
#include "people/PassangerMove.h"
#include "people/RopeAnchorWiggle.h"
#include "people/SmartCurvedMover.h"
#include "people/SpawnLifeBoat.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "world/SplashSpawn.h"

#include <algorithm>
#include <string>

using namespace plat;

// Sorts what enters the trigger by its contact tag and hands it to one handler; other tags are
// ignored. Some handlers start a component on the entering object or switch its box collider off,
// while swapWalker() and floatCopy() replace the object with a copy of a template. Those two share
// taken_, which keeps one object from being replaced twice. Soundlevel is reset here whatever the
// field held, and pressure() raises it from there.
void DETECTOR::onStart() { Soundlevel = 0.04f; }

void DETECTOR::onTriggerEnter(const Contact& contact) {
    GameObject* entering = contact.gameObject();
    if (!entering) return;
    const std::string& tag = contact.tag;
    if (tag == "SPLASH") splash(*entering);
    else if (tag == "MAN") swapWalker(*entering);
    else if (tag == "RopeSnap") snapRope(*entering);
    else if (tag == "CleanUpPoint") cleanUp(*entering);
    else if (tag == "ROPE") funnelCable(*entering);
    else if (tag == "PRESSURE") pressure(*entering);
    else if (tag == "Stack") stack(*entering);
    else if (tag == "LifeB") lifeBoat(*entering);
    else if (tag == "Dchair") floatCopy(*entering, DeckChairfloat, "DeckChairfloat");
    else if (tag == "BAG") floatCopy(*entering, BAGfloat, "BAGfloat");
}

// Drops entries whose object is gone, then looks for this one and records it if it is new. Since
// asking also marks the object, call this only when the swap is certain to follow; an object
// marked but not replaced would be refused from then on.
bool DETECTOR::alreadyTaken(GameObject& object) {
    std::erase_if(taken_, [](const Ref<GameObject>& r) { return !r; });
    if (std::find(taken_.begin(), taken_.end(), Ref<GameObject>(&object)) != taken_.end()) return true;
    taken_.emplace_back(&object);
    return false;
}

void DETECTOR::splash(GameObject& point) {
    auto* s = point.getComponent<SplashSpawn>();
    if (!s) return;
    s->StartSplash();
    destroy(&point, 0.5);
}

void DETECTOR::swapWalker(GameObject& entering) {
    // The collider that entered may belong to a child, so the parents are searched too, and the
    // object carrying the mover is replaced rather than the one that entered.
    Component* walker = entering.getComponentInParent<PassangerMove>();
    if (!walker) walker = entering.getComponentInParent<SmartCurvedMover>();
    if (!walker) return; // a ragdoll or a swimmer
    GameObject& root = walker->gameObject();
    GameObject* swimmer = Swimmer.get();
    if (!swimmer) {
        log().warning("DETECTOR: no Swimmer template; " + root.name() + " stays");
        return;
    }
    // Comes after the template check, so a walker that stays is not marked. Several colliders of
    // one walker lead to the same root, and only the first yields a swimmer.
    if (alreadyTaken(root)) return;
    const Transform& at = root.transform();
    instantiate(*swimmer, at.position(), at.rotation());
    destroy(&root);
}

// The tag serves only the warning text; it is not compared with the object's own.
void DETECTOR::boxColliderOff(GameObject& object, const char* tag) {
    if (auto* box = object.getComponent<BoxCollider>()) box->setEnabled(false);
    else log().warning(std::string("DETECTOR: ") + tag + " object " + object.name() + " has no box collider");
}

void DETECTOR::snapRope(GameObject& marker) {
    if (auto* w = marker.getComponent<RopeAnchorWiggle>()) w->OceanWiggleMove();
    else log().warning("DETECTOR: RopeSnap object " + marker.name() + " has no RopeAnchorWiggle");
    // With the box collider off, the marker cannot enter again through it and restart the wiggle.
    boxColliderOff(marker, "RopeSnap");
}

// Needs no guard of its own against a second entry, because RunCleanUP() ignores repeated calls.
void DETECTOR::cleanUp(GameObject& point) {
    if (auto* c = point.getComponent<CleanUpPoint>()) c->RunCleanUP();
    else log().warning("DETECTOR: CleanUpPoint object " + point.name() + " has no CleanUpPoint");
}

void DETECTOR::funnelCable(GameObject& anchor) {
    if (auto* f = anchor.getComponent<SmokeStackControl>()) f->StartDestroy();
    else log().warning("DETECTOR: ROPE object " + anchor.name() + " has no SmokeStackControl");
    boxColliderOff(anchor, "ROPE");
}

void DETECTOR::pressure(GameObject& point) {
    auto* p = point.getComponent<PressurePoint>();
    if (!p) return;
    // Set even when there is no clip to play; the volume, in contrast, rises only along with a
    // sound.
    p->CheckP = true;
    if (PRESSUREclip.empty()) return;
    Soundlevel += 0.0025f;
    // The first point goes from 0.04 to 0.0425 and, still under the limit, to 0.0475. The fourth
    // ends at about 0.07, and after that each adds only 0.0025.
    if (Soundlevel <= 0.07f) Soundlevel += 0.005f;
    audio().playClipAtPoint(randomClip(PRESSUREclip, random()), point.transform().position(), Soundlevel);
}

void DETECTOR::stack(GameObject& object) { boxColliderOff(object, "Stack"); }

void DETECTOR::lifeBoat(GameObject& boat) {
    // The lowering component is switched off until its boat is lowered; the look-up finds it either way.
    if (auto* s = boat.getComponent<SpawnLifeBoat>()) s->ActivateChildren();
    else log().warning("DETECTOR: LifeB object " + boat.name() + " has no SpawnLifeBoat");
}

// Shared by deck chairs and bags; `field` only names the absent template in the warning. As in
// swapWalker(), the template is checked before the object is marked as taken.
void DETECTOR::floatCopy(GameObject& entering, const Ref<GameObject>& copyOf, const char* field) {
    GameObject* original = copyOf.get();
    if (!original) {
        log().warning(std::string("DETECTOR: no ") + field + " template; " + entering.name() + " stays");
        return;
    }
    if (alreadyTaken(entering)) return;
    // The copy takes the entering object's position but the detector's rotation, so the tilt of
    // the falling object is not carried over.
    instantiate(*original, entering.transform().position(), transform().rotation());
    destroy(&entering);
}
