// The sinking timeline: the chain of delayed stages and its three timed sequences.
#include "liner/SINKcontrol.h"

#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/SceneNames.h"
#include "liner/Fanrotate.h"
#include "liner/SinkSpeed.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "liner/ViewControls.h"
#include "liner/WaterPump.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "world/FADEout.h"
#include "world/SplashActivator.h"

#include <string>

using namespace plat;

namespace {

// Runs the sinking as stages that schedule one another with callLater, so changing one delay
// shifts the stages that follow from it. Before that, onCreate and onStart look up the scene
// objects by name and hide what belongs to later stages; StartSink sets the chain going. Steam
// vents and pump failures run beside the chain as sequences, which are started only while the ship
// is active. Components are fetched through a helper that gives null for a missing object or
// component, and the stages then skip that step.
template <class T> T* componentOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}

} // namespace

void SINKcontrol::onCreate() {
    ViewControlsCanvas = find(names::kDayNightControl);
    FireWorkStaff = find("CROWD.WALKERS -  STAFF(SPECIAL)");
    show(FireWorkStaff, false);
    BANDWorkStaff = find("CROWD.WALKERS -  BAND(SPECIAL)");
    show(BANDWorkStaff, false);
    FireworkButton = find("ROCKET");
    show(FireworkButton, false);
    TIMEXbutton = find("TIMEZ2");
    show(TIMEXbutton, false);
    ActionCamBut = find("ActionCambutton");
    BridgeButton = find("NextViewBridge");
}

void SINKcontrol::onStart() {
    Sinking = false;
    SPLASHER = find("SPLASH.activator");
    MainControl = find(names::kNorvessaMainControl);
    NORVESSA3 = find(names::kNorvessa3);
    TouchSprite = find(names::kTouchControler);
    Wake = find("Hull.Wake.Main");
    LightsGlow = find("GenrelLighting (first)");
    iceChecker = componentOf<IcebergMaterialDistanceFade>(TouchSprite);
    BellWarning = find("Bell.warning");
    callLater(&SINKcontrol::SplasherOFF, 0.2);
    for (auto& p : PROPELAS) show(p, false);
}

// A routine refused here is dropped, not postponed: nothing in this class starts it later when the
// ship is shown again.
void SINKcontrol::startWhileShown(plat::Sequence (SINKcontrol::*routine)()) {
    // The liner put away at the rescue switch keeps its timeline, but a routine cannot run on a hidden ship.
    if (gameObject().activeInHierarchy()) startSequence(routine);
}

void SINKcontrol::SplasherOFF() {
    show(SPLASHER, false);
    show(LightsGlow, true);
}

void SINKcontrol::play(const Clips& clips, float minVolume, float maxVolume) {
    // An empty list is silently skipped, so a scene may leave any of the clip lists unfilled.
    if (clips.empty()) return;
    auto clip = randomClip(clips, random());
    audio().playClipAtPoint(clip, transform().position(), random().range(minVolume, maxVolume));
}

void SINKcontrol::seaSound() { play(SeaSounds, 0.07f, 0.1f); }
void SINKcontrol::earlyChatter() { play(EarlyChatter, 0.03f, 0.05f); }

void SINKcontrol::StartSink() {
    Sinking = true;
    callLater(&SINKcontrol::FadeWake, 20.0);
    seaSound();
    if (auto* wheel = componentOf<TouchSpriteRotationController>(TouchSprite)) wheel->AllSptop();
    show(TIMEXbutton, true);
    show(BellWarning, false);
}

void SINKcontrol::FadeWake() {
    if (auto* fade = componentOf<FADEout>(Wake)) fade->StartFAD();
    callLater(&SINKcontrol::EnableLongSmoke, 20.0);
}

void SINKcontrol::EnableLongSmoke() {
    for (auto& s : LongSmoke) show(s, true);
    callLater(&SINKcontrol::DisableColliders, 30.0);
    seaSound();
    // Runs beside the chain: the call falls 42 to 50 s after StartSink and its repeat 6.3 s later,
    // both before DisableColliders at 70 s.
    callLater(&SINKcontrol::SOSsound, random().range(2.f, 10.f));
    if (auto* wheel = componentOf<TouchSpriteRotationController>(TouchSprite)) wheel->SetpumpButton();
}

void SINKcontrol::DisableColliders() {
    show(SPLASHER, true);
    show(LightsGlow, false);
    if (GameObject* main = MainControl.get()) {
        if (auto* box = main->getComponent<BoxCollider>()) box->setEnabled(false);
        if (auto* body = main->getComponent<Rigidbody>()) {
            // A kinematic body no longer answers to gravity or forces, so from here on physics
            // stops moving the main control object.
            body->useGravity = false;
            body->isKinematic = true;
        }
        if (auto* uc = main->getComponent<UserControl>()) {
            uc->StopAllparticals();
            uc->SoundRepeat = false;
            uc->setEnabled(false);
        }
    }
    callLater(&SINKcontrol::TakeOnWater, 15.0);
    startWhileShown(&SINKcontrol::HISSstart);
    seaSound();
}

void SINKcontrol::TakeOnWater() {
    if (auto* splash = gameObject().getComponent<SplashActivator>()) splash->StartWaveChecks();
    auto* wheel = componentOf<TouchSpriteRotationController>(TouchSprite);
    // EnableLongSmoke already made this call 45 s earlier; it is repeated only while PumpsON is
    // still false.
    if (wheel && !wheel->PumpsON) wheel->SetpumpButton();
    if (auto* pitch = componentOf<Fanrotate>(NORVESSA3)) pitch->setEnabled(true);
    if (auto* sink = componentOf<SinkSpeed>(NORVESSA3)) sink->setEnabled(true);
    show(Wake, false);
    if (auto* tracker = iceChecker.get()) tracker->setEnabled(false);
    callLater(&SINKcontrol::EnablePeopleFW, 38.0);
    for (auto& p : PROPELAS) show(p, true);
    seaSound();
    earlyChatter();
}

void SINKcontrol::EnablePeopleFW() {
    startWhileShown(&SINKcontrol::STOPpumpsRoutine);
    show(FireWorkStaff, true);
    callLater(&SINKcontrol::EnableFireWork, 80.0);
    // The second round of distress calls, 125 to 138 s after StartSink. SOSsound does not
    // reschedule itself, so each round has to be started by a stage.
    callLater(&SINKcontrol::SOSsound, random().range(2.f, 15.f));
    // Drawn from 1, 2 and 3: the pumps start by themselves one time in three.
    if (random().range(1, 4) == 1)
        if (auto* wheel = componentOf<TouchSpriteRotationController>(TouchSprite)) wheel->StartPumps();
    seaSound();
    earlyChatter();
}

void SINKcontrol::EnableFireWork() {
    show(FireworkButton, true);
    callLater(&SINKcontrol::DisableCAPviews, 59.0);
    // The first pass began 80 s earlier and, with more than two pairs of pumps, may still be
    // running. Both passes walk the same list from its start on their own, so StopPump can reach a
    // pump twice.
    startWhileShown(&SINKcontrol::STOPpumpsRoutineNOW);
    show(TIMEXbutton, false);
    // Ends any changed time scale at the moment TIMEXbutton is hidden, so the stages from here on
    // start at normal speed.
    time().setTimeScale(1.f);
    // Scheduled last but due first: the band appears at 243 s, 19 s before DisableCAPviews at 262
    // s.
    callLater(&SINKcontrol::BandPlay, 40.0);
}

void SINKcontrol::BandPlay() { show(BANDWorkStaff, true); }

void SINKcontrol::DisableCAPviews() {
    callLater(&SINKcontrol::DisableFireWork, 58.0);
    if (auto* views = componentOf<ViewControls>(ViewControlsCanvas)) views->GoToRotateCam();
}

void SINKcontrol::DisableFireWork() {
    show(FireworkButton, false);
    show(BridgeButton, false);
    if (auto* views = componentOf<ViewControls>(ViewControlsCanvas)) views->GoToRotateCam();
    show(ActionCamBut, false);
}

void SINKcontrol::SOSsound() {
    // Without clips no repeat is scheduled either; the sea sound plays in both cases.
    if (!SOS.empty()) {
        play(SOS, 0.3f, 0.6f);
        callLater(&SINKcontrol::SOSsound2, 6.3);
    }
    seaSound();
}

void SINKcontrol::SOSsound2() {
    play(SOS, 0.2f, 0.4f);
    seaSound();
}

Sequence SINKcontrol::HISSstart() {
    // Counted from DisableColliders at 70 s, so no vent opens earlier than 190 s after StartSink.
    co_await Wait{static_cast<double>(random().range(120, 160))}; // whole seconds 120 to 159
    // A working copy without the empty entries: vents are removed from it as they open, which
    // leaves SmokeHISS itself unchanged.
    Objects remaining;
    for (auto& vent : SmokeHISS) {
        if (vent) remaining.push_back(vent);
        else log().warning("SINKcontrol: an empty entry of SmokeHISS is skipped");
    }
    while (!remaining.empty()) {
        co_await Wait{random().range(minDeployDelay, maxDeployDelay)};
        // The upper bound is excluded, so the draw is always a valid index: with three vents left
        // it gives 0, 1 or 2. The vent is shown before the erase, because erasing moves later
        // entries down and i would then point at another one.
        auto i = static_cast<std::size_t>(random().range(0, static_cast<int>(remaining.size())));
        show(remaining[i], true);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

Sequence SINKcontrol::STOPpumpsRoutine() {
    return stopPumps("STOP  PUMPS  ROUTINE STARTED!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", 32.f, 65.f);
}

Sequence SINKcontrol::STOPpumpsRoutineNOW() {
    return stopPumps("STOP  PUMPS NOW ROUTINE STARTED!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", 6.f, 10.f);
}

// startLine is held as a plain pointer, so it must stay valid until the sequence has logged it;
// both callers pass string literals, which live as long as the program.
Sequence SINKcontrol::stopPumps(const char* startLine, float minPause, float maxPause) {
    log().info(startLine);
    co_await Wait{10.0};
    // Five pumps stop as 0 and 1, 2 and 3, then 4 alone; the test on i + 1 keeps an odd count from
    // reading past the end. With pauses of 32 to 65 s the pairs fall at 10 s, 42 to 75 s and 74 to
    // 140 s after the start.
    for (std::size_t i = 0; i < WaterPumps.size(); i += 2) {
        stopPump(i);
        if (i + 1 < WaterPumps.size()) stopPump(i + 1);
        co_await Wait{random().range(minPause, maxPause)};
    }
}

// An empty entry still uses up its place in the pair, so the timing of the other pumps does not
// change.
void SINKcontrol::stopPump(std::size_t i) {
    GameObject* o = WaterPumps[i].get();
    if (!o) {
        log().warning("SINKcontrol: pump " + std::to_string(i) + " of WaterPumps is empty; skipped");
        return;
    }
    if (auto* pump = o->getComponent<WaterPump>()) {
        pump->StopPump();
        log().info("STOP PUMP -> " + o->name());
    }
}
