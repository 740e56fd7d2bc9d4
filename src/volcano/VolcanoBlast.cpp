// Eruption controller, part three: the final blast, its aftermath, the reset and the pyroclastic flow.
//
// Timeline from the trigger t: FinalBlast at t + 0.19 s, Splatters at t + 2.19 s (aftermath begins),
// ZeroDelay at t + 8.19 s (reset), ZeroPryro 5.5 s later, ResetPyro 50 to 99 s after that.
#include "volcano/VolcanoControl.h"

#include "liner/AvoidanceBehavior.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "volcano/SpentCopies.h"

#include <optional>
#include <string>

using namespace plat;
using Self = VolcanoControl;

namespace {

// Runs the end of an eruption as a chain of timers in which each stage schedules the next.
// FinalBlast lets the light fade through SF and hands over to Splatters, which starts the long
// ExplodeEnd sequence and, beside it, the timer for ZeroDelay. That reset lowers the pressure
// Delayer and arms OnceEX again, which the blast band of the eruption step had cleared, so a
// further blast becomes possible. Finaldelay starts a short sequence of its own, apart from this
// chain.
constexpr float kBlastSafeDistance = 4.8f;
constexpr float kResetSafeDistance = 5.4f;

} // namespace

void Self::setViewerSafeDistance(float distance) {
    AvoidanceBehavior* rig = Player ? Player->gameObject().getComponent<AvoidanceBehavior>() : nullptr;
    if (!rig) {
        warnOnce("viewer rig", "VolcanoControl: the viewer Player has no AvoidanceBehavior; its distance stays");
        return;
    }
    rig->safeDistance = distance;
}

void Self::FinalBlast() {
    setViewerSafeDistance(kBlastSafeDistance);
    if (Transform* point = FinalBlastPoint.get()) {
        // Turned toward the viewer on the ground plane; with no such direction (no viewer, or one straight
        // above) the blast keeps its template's own rotation.
        Vec3 look = Player ? Player->position() - point->position() : Vec3(0.f);
        look.y = 0.f;
        std::optional<Quat> r;
        if (magnitude(look) > 1e-5f) r = lookRotation(look, kUp);
        spawnAt(LAVALFINAL, "LAVALFINAL", point->position(), r);
    } else {
        warnOnce("point FinalBlastPoint LAVALFINAL",
                 "VolcanoControl: no spawn point FinalBlastPoint for LAVALFINAL; nothing spawned");
    }
    Fade = true;
    // The rate at which updateFlare closes the gap to its target: with a step of 0.02 s, 0.8 takes
    // off 1.6 percent of what is left. ZeroDelay goes back to 2.
    fadeSpeed = 0.8f;
    // While SF is false updateFlare aims at zero and also drives the lava light with the fading
    // flare value.
    SF = false;
    callLater(&Self::Splatters, 2.0);
    log().info("VolcanoControl: final blast");
}

void Self::Splatters() {
    // Stays hidden until ZeroPryro shows it again, 11.5 s later (6 s plus 5.5 s).
    show(LAVAvid, false);
    // The waits in this sequence add up to between 15.5 and 39 s, so it is still running when
    // ZeroDelay resets the volcano after 6 s.
    startSequence(&Self::ExplodeEnd);
    callLater(&Self::ZeroDelay, 6.0);
}

// One chance in n, as the draw from 1 to n is compared with 2. So n must be at least 2: a draw
// from 1 to 1 cannot give 2.
void Self::maybeSpawn(int n, const Templates& list, std::string_view listName, const Ref<Transform>& at,
                      std::string_view pointName) {
    if (oneIn(n, 2)) spawn(list, listName, at, pointName);
}

Sequence Self::ExplodeEnd() {
    co_await waitBetween(3.5f, 6.f);
    maybeSpawn(2, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    co_await waitBetween(0.f, 2.f);
    maybeSpawn(3, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    // A second, separate draw: none, one or two copies can come at this moment.
    maybeSpawn(3, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    co_await waitBetween(0.f, 1.f);
    maybeSpawn(2, LevelAfteExp, "LevelAfteExp", Out, "Out");
    co_await waitBetween(1.f, 4.f);
    ParticleStart2();
    maybeSpawn(2, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    co_await waitBetween(0.f, 1.f);
    maybeSpawn(3, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    maybeSpawn(3, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    co_await waitBetween(0.f, 1.f);
    maybeSpawn(2, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    co_await waitBetween(1.f, 4.f);
    ParticleStart2();
    maybeSpawn(2, LevelAfteExp, "LevelAfteExp", Out, "Out");
    co_await waitBetween(0.f, 1.f);
    maybeSpawn(3, LevelAfteExp2, "LevelAfteExp2", Outfar, "Outfar");
    maybeSpawn(3, LevelAfteExp, "LevelAfteExp", Outfar, "Outfar");
    co_await waitBetween(0.f, 1.f);
    maybeSpawn(2, LevelAfteExp, "LevelAfteExp", Out, "Out");
    co_await waitBetween(0.f, 1.f);
    // Two rows take the far point's position with the near point's rotation.
    for (int row = 0; row < 2; ++row) {
        if (oneIn(2, 2)) {
            if (Outfar && Out) spawnAt(LevelAfteExp2, "LevelAfteExp2", Outfar->position(), Out->rotation());
            else spawn(LevelAfteExp2, "LevelAfteExp2", nullptr, "Outfar or Out");
        }
        co_await waitBetween(0.f, 1.f);
    }
    ParticleStart2();
    maybeSpawn(2, LevelAfteExp2, "LevelAfteExp2", Out, "Out");
    co_await waitBetween(8.f, 9.f);
    if (oneIn(4, 2)) emit(PSblack, "PSblack");
    if (oneIn(5, 2)) emit(PSblackL, "PSblackL");
    if (oneIn(5, 2)) emit(PSblackHuge, "PSblackHuge");
    co_await waitBetween(1.f, 3.f);
    ParticleStart2();
    emit(PSblackHuge, "PSblackHuge");
    co_await waitBetween(1.f, 3.f);
    if (oneIn(5, 2)) emit(PSblackHuge, "PSblackHuge");
    if (oneIn(5, 2)) emit(PSblack, "PSblack");
    if (oneIn(4, 2)) emit(PSblackL, "PSblackL");
    ParticleStart2();
    emit(PSblackHuge, "PSblackHuge");
}

void Self::ZeroDelay() {
    SF = true;
    fadeSpeed = 2.f;
    LightningStart3();
    ParticleStart2();
    Fade = false;
    // Zero or less is band 0, so the bursts rest until pressure builds up again. The next eruption
    // step lifts any value under -20 to -20.
    Delayer = -60.f;
    // Without this, pressure above 695 would set off no further blast.
    OnceEX = true;
    // Lets the next step in band 0 lay one fresh lava pool.
    OncePool = true;
    callLater(&Self::ZeroPryro, 5.5);
    setViewerSafeDistance(kResetSafeDistance);
    log().info("VolcanoControl: the volcano is reset");
}

void Self::ZeroPryro() {
    SPyro = true;
    SpawnPryroHuge();
    ParticleStart2();
    show(LAVAvid, true);
}

void Self::SpawnPryroHuge() {
    GameObject* flowTemplate = PyroMain.get();
    Transform* point = PytoMSP.get();
    if (!flowTemplate || !point) {
        warnOnce("pyro", "VolcanoControl: no PyroMain or PytoMSP set; no pyroclastic flow");
    } else if (GameObject* copy = instantiate(*flowTemplate, point->position(), point->rotation())) {
        // A copy that holds more than one-shot particles is left in place by this call.
        removeWhenSpent(*this, *copy);
    }
    // Whole seconds from 50 to 99, both included (the timeline has it come 50 to 99 s later).
    callLater(&Self::ResetPyro, random().range(50, 100));
}

void Self::ResetPyro() { SPyro = true; }

void Self::Finaldelay() { startSequence(&Self::FinalRoutine); }

// Three bursts at the far point, the last one 0.5 to 1.3 s after the start.
Sequence Self::FinalRoutine() {
    co_await waitBetween(0.5f, 0.7f);
    spawn(LEVEL9, "LEVEL9", Outfar, "Outfar");
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL7, "LEVEL7", Outfar, "Outfar");
    Fade = true;
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL4, "LEVEL4", Outfar, "Outfar");
}
