// The davit launch chain of a lifeboat.
#include "people/LifeBoatdeploy.h"

#include "people/RopeVerletLine.h"
#include "people/SmartCurvedMover.h"
#include "people/SpawnLifeBoat.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/LineRenderer.h"
#include "platform/Random.h"

using namespace plat;

// Launches a lifeboat once, through a chain of delayed calls in which one step schedules the next.
// The order brings out the crew, and 18 s later boarding starts; after boarding the davits play,
// and 18 s into that the lowering component takes over from the animator. The crew's return runs
// on its own timer from the start of boarding and does not wait for the boat. The crew helper
// takes its list by value, so the copy lasts across its waits, while the random source must
// outlive the sequence.
Sequence showCrewOneByOne(LifeBoatdeploy::Objects list, float minDelay, float maxDelay, Random& random) {
    for (const auto& entry : list) {
        co_await Wait{random.range(minDelay, maxDelay)};
        show(entry, true);
    }
}

void LifeBoatdeploy::onStart() {
    Once = true;
    LifeBoat = gameObject();
    ani = gameObject().getComponent<Animator>();
    show(Staff, false);
    show(Passengers, false);
}

void LifeBoatdeploy::DeployLifeBoat() {
    if (!Once) return;
    Once = false;
    if (randomIntervals) startSequence(&LifeBoatdeploy::CrewSequence);
    callLater(&LifeBoatdeploy::waitforPassengers, 18.0);
    if (auto* tap = gameObject().getComponent<Collider>()) tap->setEnabled(false);
}

Sequence LifeBoatdeploy::CrewSequence() { return showCrewOneByOne(Staff, minDelay, maxDelay, random()); }

void LifeBoatdeploy::waitforPassengers() {
    if (Animator* cover = CoverAni.get()) {
        cover->play("LifeBoat_cover");
        destroy(&cover->gameObject(), 10.0);
    }
    // One-by-one boarding starts the 25 s itself after the last boarder; otherwise they run from
    // here.
    if (randomIntervals) startSequence(&LifeBoatdeploy::BoardingSequence);
    else callLater(&LifeBoatdeploy::DeployWithPassangers, 25.0);
    // By default 86 + 45 = 131 s from here, so 149 s after the order.
    callLater(&LifeBoatdeploy::StaffReturn, StaffReturnT + 45.0);
}

// The loop walks the field itself across its waits, so Passengers must keep its size until the
// end. With delays 1 and 2 each draw is 1 to 5.2 s, so ten live boarders take 15 to 57 s.
Sequence LifeBoatdeploy::BoardingSequence() {
    for (const auto& entry : Passengers) {
        co_await Wait{random().range(minDelay, 2.6f * maxDelay)};
        if (!entry) continue;
        show(entry, true);
        co_await Wait{0.5};
        // The boarder may have been taken by the sea meanwhile.
        if (GameObject* boarder = entry.get())
            if (auto* box = boarder->getComponentInChildren<BoxCollider>()) box->setEnabled(false);
    }
    callLater(&LifeBoatdeploy::DeployWithPassangers, 25.0);
}

void LifeBoatdeploy::releaseBoarder(GameObject& boarder) {
    if (auto* walker = boarder.getComponent<SmartCurvedMover>()) walker->setEnabled(false);
    if (auto* c = boarder.getComponentInChildren<Collider>(true)) {
        // The object outlives its collider, so its tag has to be cleared separately.
        c->gameObject().setTag("Untagged");
        destroy(c);
    }
}

void LifeBoatdeploy::DeployWithPassangers() {
    forEachLive(Passengers, [this](GameObject& b) { releaseBoarder(b); });
    if (Animator* a = ani.get()) a->play("LifeBoatdeploy");
    // With one rope missing, neither is set free.
    if (rope1 && rope2)
        for (LineRenderer* line : {rope1.get(), rope2.get()})
            if (auto* rope = line->gameObject().getComponent<RopeVerletLine>()) rope->EnableRopeSimulation();
    if (auto* tap = gameObject().getComponentInChildren<Collider>(true)) destroy(tap);
    playOne(Deployplaysound);
    callLater(&LifeBoatdeploy::DisableAnimator, 18.0);
}

void LifeBoatdeploy::DisableAnimator() {
    playOne(Deployplaysound2);
    GameObject* boat = LifeBoat.get();
    // The lowering component starts switched off; the search has to find it all the same.
    SpawnLifeBoat* lowering = boat ? boat->getComponentInChildren<SpawnLifeBoat>(true) : nullptr;
    if (!lowering) return;
    // Reached only with a lowering component found; without one the animator stays on.
    if (Animator* a = ani.get()) a->setEnabled(false);
    lowering->setEnabled(true);
}

void LifeBoatdeploy::StaffReturn() {
    forEachLive(Staff, [](GameObject& member) {
        auto* walker = member.getComponent<SmartCurvedMover>();
        if (!walker) return;
        walker->goBack = true;
        if (Animator* a = walker->animator.get()) {
            a->setInteger("StatusMode", 0);
            a->setBool("WALK", true);
        }
    });
    callLater(&LifeBoatdeploy::deletestaff, 8.0);
}

// Runs 8 s after the crew turned back, so they are removed 25 s after turning.
void LifeBoatdeploy::deletestaff() {
    forEachLive(Staff, [this](GameObject& member) {
        if (auto* walker = member.getComponent<SmartCurvedMover>()) walker->goBack = false;
        destroy(&member, 17.0);
    });
    setEnabled(false);
}

void LifeBoatdeploy::playOne(const Clips& clips) {
    if (clips.empty()) return;
    audio().playClipAtPoint(randomClip(clips, random()), transform().position(), Soundlevel);
}
