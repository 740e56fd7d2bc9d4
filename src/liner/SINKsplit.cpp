// Hull split and its timeline.
#include "liner/SINKsplit.h"

#include "gameflow/SceneNames.h"
#include "liner/SinkStages.h"
#include "liner/SmokeStackControl.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "world/DayNight.h"
#include "world/RandomEnable.h"

#include <string>

using namespace plat;

// Breaks the hull once, at the first contact with an object tagged "OceanSurface", and then plays
// a timeline of delayed callbacks. Creation hides the objects that later steps reveal, and
// start-up finds the ship and the day/night controller. The split applies its immediate effects
// and schedules the first callbacks, two of which lead on to further ones: the shorts to the
// creaks and jets, the second ragdoll trigger to the end of the reflection. A missing animator or
// controller costs only its own effect.
void SINKsplit::onCreate() {
    Split = false;
    Once = true;
    show(ParentControl, false);
    show(RagdollTrigger1, false);
    show(RagdollTrigger2, false);
    plat::show(EnableList, false);
    GameObject* reflection = find("HullNorvess.Reflection.Control");
    // When this stays null, RagdollTriggerOn2 skips the fade but still schedules the reflection
    // camera to go off.
    Reflection = reflection ? reflection->getComponent<Animator>() : nullptr;
    ReflectionCam = find(names::kReflectionRender);
    HUGESPLASH = find("MASIVE SPLASH HOLDER");
    show(HUGESPLASH, false);
    Electrics = find("ELECTRICS-SHORT2");
    show(PRESSUREPOINTS, false);
}

void SINKsplit::onStart() {
    Once = true;
    NorvessaHull = find(names::kNorvessaHull);
    NORVESSA3 = find(names::kNorvessa3);
    DayNight = find(names::kDayNightControl);
    sinkstages::hideOwnMesh(*this);
}

void SINKsplit::onTriggerEnter(const Contact& contact) {
    if (Once && contact.compareTag("OceanSurface")) split();
}

void SINKsplit::split() {
    // Cleared before anything else, so further contacts with the sea cannot start a second
    // timeline beside this one.
    Once = false;
    Split = true;
    GameObject* holder = DayNight.get();
    if (auto* dn = holder ? holder->getComponent<::DayNight>() : nullptr) dn->Split = true;
    else log().warning("SINKsplit: no day/night controller to tell of the split");

    show(ParentControl, true);
    callLater(&SINKsplit::PcontrolOff, 0.5);
    callLater(&SINKsplit::RagdollTriggerOn, 9.0);
    callLater(&SINKsplit::RagdollTriggerOn2, 13.0);

    if (Animator* flag = FlagAnim.get()) flag->play("FLAG_TurnSink");

    // The split funnel may already be gone (a standing funnel removes itself once the water reaches it).
    GameObject* funnel = FunnalDes4.get();
    if (auto* stack = funnel ? funnel->getComponent<SmokeStackControl>() : nullptr) stack->StartDestroyNow();
    else log().warning("SINKsplit: the split funnel is gone, no collapse");

    GameObject* hull = NorvessaHull.get();
    if (auto* anim = hull ? hull->getComponent<Animator>() : nullptr) anim->setBool("Split", true);
    else log().warning("SINKsplit: \"NorvessaHULL\" with its animator not found, no split animation");

    // The first value is about 4.4 times the 4.3e-7 that SINKfast sets, while the second is lower
    // than its 5.6e-5, so the two do not rise together from stage to stage.
    sinkstages::setGrowth(NORVESSA3.get(), 1.9e-6f, 4e-5f, log());

    show(HUGESPLASH, true);
    callLater(&SINKsplit::ElectronicDelay, 5.0);
    playAtSelf(SplashDown, Soundlevel);
    callLater(&SINKsplit::ShipContentsOn, 2.7);
    plat::destroyAll(*this, DestroyList);
    plat::show(EnableList, true);
}

void SINKsplit::playAtSelf(const ClipList& clips, float volume) {
    audio().playClipAtPoint(randomClip(clips, random()), transform().position(), volume);
}

// The routine is started on the RandomEnable component found on the holder, not on this marker.
void SINKsplit::startShorts(const Ref<GameObject>& holder) {
    GameObject* o = holder.get();
    if (auto* shorts = o ? o->getComponent<RandomEnable>() : nullptr)
        shorts->startSequence(shorts->RandomEnableRoutine());
    else log().warning("SINKsplit: electrical shorts not found, skipped");
}

void SINKsplit::PcontrolOff() { show(ParentControl, false); }

void SINKsplit::ShipContentsOn() { show(ShipContents, true); }

void SINKsplit::ElectronicDelay() {
    startShorts(ElectricsInner);
    plat::show(DROPSremerg, true);
    callLater(&SINKsplit::ElectricDelay2, 10.0);
}

void SINKsplit::RagdollTriggerOn() { show(RagdollTrigger1, true); }

void SINKsplit::RagdollTriggerOn2() {
    show(RagdollTrigger2, true);
    if (Animator* r = Reflection.get()) r->play("ReflectionFade");
    // The camera is left on for 14 s after the fade starts, so the reflection is not cut off at
    // once.
    callLater(&SINKsplit::DisableReflectionCam, 14.0);
}

void SINKsplit::ElectricDelay2() {
    playAtSelf(CREEKup, Soundlevel);
    callLater(&SINKsplit::PressurePointsOn, 8.0);
    startShorts(Electrics);
}

void SINKsplit::PressurePointsOn() {
    show(PRESSUREPOINTS, true);
    show(ShipBACK, false);
    // This test covers both groans: with no clips the late one is never scheduled, which is why
    // LateSoundcreek has no check of its own.
    if (!GeneralGronsMetal.empty()) {
        playAtSelf(GeneralGronsMetal, Soundlevel);
        callLater(&SINKsplit::LateSoundcreek, 5.0);
    }
}

void SINKsplit::DisableReflectionCam() { show(ReflectionCam, false); }

// Quieter than the first groan: a Soundlevel of 1 gives about 0.77.
void SINKsplit::LateSoundcreek() { playAtSelf(GeneralGronsMetal, Soundlevel / 1.3f); }
