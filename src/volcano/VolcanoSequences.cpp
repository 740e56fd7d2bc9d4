// Eruption controller, part two: the particle, level and lightning sequences that the bands and the blast
// chain start. Each runs its steps in order; a step acts, waits, and the next one runs.
//
// Sections: starters; helpers; particle sequences; level sequences; lightning sequences.
#include "volcano/VolcanoControl.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "volcano/PositionChanger.h"

#include <algorithm>
#include <string>

using namespace plat;
using Self = VolcanoControl;

// ---- starters ---------------------------------------------------------------------------------------------

void Self::ParticleStart() { startSequence(&Self::ParticleRoutine); }
// These public starters take no arguments and return nothing, which lets NV_OPS list them as
// operations; the private routines behind them return a Sequence and hold the actual steps.
void Self::ParticleStart1() { startSequence(&Self::Particle1Routine); }
void Self::ParticleStart2() { startSequence(&Self::Particle2Routine); }
void Self::Level5delay() { startSequence(&Self::Level5Routine); }
void Self::Level6delay() { startSequence(&Self::Level6Routine); }
void Self::Level7delay() { startSequence(&Self::Level7Routine); }
void Self::Level8delay() { startSequence(&Self::Level8Routine); }
void Self::Level9delay() { startSequence(&Self::Level9Routine); }
void Self::Level10delay() { startSequence(&Self::Level10Routine); }
// The number names the sequence, not the emitter it fires: LightningStart1 emits from Lightning4
// only, LightningStart2 from Lightning3 and Lightning4, LightningStart3 from 3, 2 and 1, and
// LightningStart4 from 1 and 4.
void Self::LightningStart1() { startSequence(&Self::Lightning1Routine); }
void Self::LightningStart2() { startSequence(&Self::Lightning2Routine); }
void Self::LightningStart3() { startSequence(&Self::Lightning3Routine); }
void Self::LightningStart4() { startSequence(&Self::Lightning4Routine); }

// ---- helpers ----------------------------------------------------------------------------------------------

Wait Self::waitBetween(float a, float b) { return Wait{random().range(a, b)}; }

// The system is looked up on every call, and a missing one never stops the calling sequence: its
// later steps and waits run as usual. The warning key contains the name, so each missing emitter
// gets its own single log line.
void Self::emit(const Ref<ParticleSystem>& system, std::string_view name, int count) {
    if (ParticleSystem* ps = system.get()) {
        ps->emit(count);
        return;
    }
    warnOnce("emitter " + std::string(name),
             "VolcanoControl: no particle system " + std::string(name) + " set; it stays quiet");
}

// The cap applies to the sum, not to the amount added. With intens at 5.5 and a draw of 1.5, a cap
// of 6.1 stores 6.1 instead of 7.0. All lightning sequences write this one intens, so overlapping
// runs build on each other's brightness up to the cap of whichever flashes last.
void Self::flash(float a, float b, float cap) { intens = std::min(intens + random().range(a, b), cap); }

// Volume ends up between half of SoundLevel and the whole of it: a SoundLevel of 0.8 with a draw
// of 1.6 plays at 0.5. An empty list returns before any random draw is made.
void Self::thunder() {
    if (Thunder.empty()) {
        warnOnce("list Thunder", "VolcanoControl: the clip list Thunder is empty; no thunder plays");
        return;
    }
    auto clip = randomClip(Thunder, random());
    // The divisor is a real draw from 1 to 2, both included.
    float volume = SoundLevel / random().range(1.f, 2.f);
    // TR takes precedence as the sound's position; the controller's own transform is only the
    // fallback when TR is unset.
    Vec3 at = TR ? TR->position() : transform().position();
    audio().playClipAtPoint(clip, at, volume);
}

// A missing light and a light without a PositionChanger both end in the same warning. Either way
// only the move is skipped, and the caller still raises its flash.
void Self::jitter() {
    PositionChanger* changer = nullptr;
    if (Light* l = Llight.get()) changer = l->gameObject().getComponent<PositionChanger>();
    if (!changer) {
        warnOnce("jitter", "VolcanoControl: the flash light Llight has no PositionChanger; it stays where it is");
        return;
    }
    changer->ChangePos();
}

// ---- particle sequences -----------------------------------------------------------------------------------

Sequence Self::ParticleRoutine() {
    // Each oneIn call makes its own draw, so black ash (1 in 6) and red glow (1 in 4) can come
    // together, singly or not at all.
    if (oneIn(6, 2)) emit(PSblack, "PSblack");
    if (oneIn(4, 2)) emit(PSred, "PSred");
    co_await waitBetween(0.f, 2.f);
    if (oneIn(4, 2)) emit(PSblackL, "PSblackL");
    // This puff has no test, so every completed run shows red glow at least once.
    emit(PSred, "PSred");
}

// The longest of the three particle sequences, up to 4 s over two waits. Four independent 1 in 5
// tests open it, and the two untested PSred puffs guarantee red glow after each wait.
Sequence Self::Particle1Routine() {
    if (oneIn(5, 2)) emit(PSblack, "PSblack");
    if (oneIn(5, 2)) emit(PSblackL, "PSblackL");
    if (oneIn(5, 2)) emit(PSred, "PSred");
    if (oneIn(5, 2)) emit(PSblackHuge, "PSblackHuge");
    co_await waitBetween(0.f, 2.f);
    emit(PSred, "PSred");
    if (oneIn(5, 2)) emit(PSblackL, "PSblackL");
    co_await waitBetween(0.f, 2.f);
    if (oneIn(4, 2)) emit(PSblack, "PSblack");
    emit(PSred, "PSred");
}

// Compared with ParticleRoutine, this opens with PSblackL instead of PSblack and adds a 1 in 3
// chance of PSblackHuge; the closing PSblackL is tested only after the certain red puff.
Sequence Self::Particle2Routine() {
    if (oneIn(6, 2)) emit(PSblackL, "PSblackL");
    if (oneIn(4, 2)) emit(PSred, "PSred");
    if (oneIn(3, 2)) emit(PSblackHuge, "PSblackHuge");
    co_await waitBetween(0.f, 2.f);
    if (oneIn(4, 2)) emit(PSblack, "PSblack");
    emit(PSred, "PSred");
    if (oneIn(5, 2)) emit(PSblackL, "PSblackL");
}

// ---- level sequences --------------------------------------------------------------------------------------
// An opening step whose test fails goes straight on to step 1, without its wait.

Sequence Self::Level5Routine() {
    // Five waits of at most 0.3 s follow, so the whole series lasts 1.5 s at most, and draws near
    // zero make its steps almost coincide.
    spawn(LEVEL5, "LEVEL5", In, "In");
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL5op1, "LEVEL5op1", Out, "Out");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    spawn(VentLevel1, "VentLevel1", H1, "H1");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    // The second draw happens only if the first fails. The odds are 1/4 for InConst, 3/4 x 6/7 =
    // 9/14 for In, and 3/28 for no fountain in this step.
    if (oneIn(4, 2)) spawn(LEVEL5, "LEVEL5", InConst, "InConst");
    else if (!oneIn(7, 2)) spawn(LEVEL5, "LEVEL5", In, "In");
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL5op1, "LEVEL5op1", Outfar, "Outfar");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    spawn(VentLevel1, "VentLevel1", H1, "H1");
}

Sequence Self::Level6Routine() {
    // Ash, the far LEVEL10 fountain and the wait share one test, so five runs in six begin
    // directly with LEVEL6.
    if (oneIn(6, 2)) {
        emit(PSblack, "PSblack");
        spawn(LEVEL10, "LEVEL10", Outfar, "Outfar");
        co_await waitBetween(0.01f, 0.3f);
    }
    spawn(LEVEL6, "LEVEL6", In, "In");
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL6op1, "LEVEL6op1", Outfar, "Outfar");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    spawn(VentLevel2, "VentLevel2", H1, "H1");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    // Here the odds are 1/5 for InConst, 4/5 x 5/6 = 2/3 for In and 2/15 for neither.
    if (oneIn(5, 2)) spawn(LEVEL6, "LEVEL6", InConst, "InConst");
    else if (!oneIn(6, 2)) spawn(LEVEL6, "LEVEL6", In, "In");
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL6op1, "LEVEL6op1", Outfar, "Outfar");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    spawn(VentLevel2, "VentLevel2", H1, "H1");
}

Sequence Self::Level7Routine() {
    if (oneIn(2, 2)) {
        spawn(LEVEL10, "LEVEL10", Outfar, "Outfar");
        co_await waitBetween(0.01f, 0.3f);
    }
    // Unlike the first LEVEL5 and LEVEL6 fountains, this one appears in only half of the runs; the
    // wait after it is taken in any case.
    if (oneIn(2, 2)) spawn(LEVEL7, "LEVEL7", In, "In");
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL7op1, "LEVEL7op1", Outfar, "Outfar");
    co_await waitBetween(0.f, 0.3f);
    spawn(VentLevel3, "VentLevel3", H1, "H1");
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) {
        emit(PSvent2, "PSvent2");
        emit(PSvent1, "PSvent1");
        spawn(VentLevel1, "VentLevel1", H2, "H2");
    }
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(6, 2)) {
        emit(PSblack, "PSblack");
        spawn(LEVEL7, "LEVEL7", InConst, "InConst");
    } else if (!oneIn(5, 2)) {
        spawn(LEVEL7, "LEVEL7", In, "In");
    }
    // The draw is made before the wait and kept in a local that survives the suspension. When it
    // fails, the fountain and its extra wait both drop out, so a run has six to eight waits and
    // lasts at most 2.4 s.
    bool sixthStep = oneIn(2, 2); // otherwise straight on to the seventh
    co_await waitBetween(0.f, 0.3f);
    if (sixthStep) {
        spawn(LEVEL7op1, "LEVEL7op1", Outfar, "Outfar");
        co_await waitBetween(0.f, 0.3f);
    }
    spawn(VentLevel3, "VentLevel3", H1, "H1");
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    co_await waitBetween(0.f, 0.3f);
    // The closing H2 vent emits PSvent2 alone, whereas the earlier H2 step emits from both vent
    // systems.
    if (oneIn(2, 2)) {
        emit(PSvent2, "PSvent2");
        spawn(VentLevel1, "VentLevel1", H2, "H2");
    }
}

Sequence Self::Level8Routine() {
    if (oneIn(3, 2)) {
        spawn(LEVEL10, "LEVEL10", Outfar, "Outfar");
        co_await waitBetween(0.01f, 0.3f);
    }
    spawn(LEVEL8, "LEVEL8", In, "In");
    co_await waitBetween(0.f, 0.3f);
    spawn(VentLevel4, "VentLevel4", H1, "H1");
    if (oneIn(2, 2)) {
        emit(PSvent1, "PSvent1");
        emit(PSvent2, "PSvent2");
    }
    co_await waitBetween(0.f, 0.3f);
    // One test covers both emitters and the H2 vent, so they appear together or not at all.
    if (oneIn(2, 2)) {
        emit(PSvent2, "PSvent2");
        emit(PSvent1, "PSvent1");
        spawn(VentLevel2, "VentLevel2", H2, "H2");
    }
    co_await waitBetween(0.f, 0.3f);
    // Ash comes only with the InConst fountain, in 1 run of 6. Otherwise In gets one with 5/6 x
    // 3/4 = 5/8, and 5/24 of the runs have none here.
    if (oneIn(6, 2)) {
        emit(PSblack, "PSblack");
        spawn(LEVEL8, "LEVEL8", InConst, "InConst");
    } else if (!oneIn(4, 2)) {
        spawn(LEVEL8, "LEVEL8", In, "In");
    }
    co_await waitBetween(0.f, 0.3f);
    spawn(LEVEL8op1, "LEVEL8op1", Outfar, "Outfar");
    co_await waitBetween(0.f, 0.3f);
    spawn(VentLevel4, "VentLevel4", H1, "H1");
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    co_await waitBetween(0.f, 0.3f);
    if (oneIn(2, 2)) {
        emit(PSvent2, "PSvent2");
        spawn(VentLevel2, "VentLevel2", H2, "H2");
    }
}

Sequence Self::Level9Routine() {
    // This test passes when a draw from 1 to 7 gives 5. The ash inside needs a further 1 in 5, so
    // it opens only 1 run in 35, while the LEVEL10 fountain comes with every pass.
    if (oneIn(7, 5)) {
        if (oneIn(5, 2)) emit(PSblack, "PSblack");
        spawn(LEVEL10, "LEVEL10", Outfar, "Outfar");
        co_await waitBetween(0.01f, 0.3f);
    }
    spawn(LEVEL9, "LEVEL9", In, "In");
    co_await waitBetween(0.f, 0.2f);
    spawn(VentLevel4, "VentLevel4", H1, "H1");
    if (oneIn(2, 2)) {
        emit(PSvent1, "PSvent1");
        emit(PSvent2, "PSvent2");
    }
    // Waits around the H2 vent are shorter than the others, at most 0.13 s; with the opening step
    // the full series takes no more than 1.36 s.
    co_await waitBetween(0.f, 0.13f);
    spawn(VentLevel2, "VentLevel2", H2, "H2");
    if (oneIn(2, 2)) {
        emit(PSvent2, "PSvent2");
        emit(PSvent1, "PSvent1");
    }
    co_await waitBetween(0.f, 0.2f);
    // The odds are 1/5 for InConst, 4/5 x 2/3 = 8/15 for In and 4/15 for no fountain.
    if (oneIn(5, 2)) spawn(LEVEL9, "LEVEL9", InConst, "InConst");
    else if (!oneIn(3, 2)) spawn(LEVEL9, "LEVEL9", In, "In");
    co_await waitBetween(0.f, 0.2f);
    spawn(LEVEL9op1, "LEVEL9op1", Outfar, "Outfar");
    co_await waitBetween(0.f, 0.2f);
    spawn(VentLevel4, "VentLevel4", H1, "H1");
    if (oneIn(2, 2)) emit(PSvent1, "PSvent1");
    co_await waitBetween(0.f, 0.13f);
    // The negated test passes on two draws out of three, making this final vent likelier than the
    // even chance it has in levels 7 and 8.
    if (!oneIn(3, 2)) {
        spawn(VentLevel2, "VentLevel2", H2, "H2");
        emit(PSvent2, "PSvent2");
    }
}

Sequence Self::Level10Routine() {
    // Three independent chances, 2/3, 1/2 and 1/2, decide the fountains at In, Out and Outfar. A
    // run can therefore show nothing at all, with odds of 1/3 x 1/2 x 1/2 = 1/12.
    if (!oneIn(3, 2)) spawn(LEVEL10, "LEVEL10", In, "In");
    co_await waitBetween(0.2f, 0.9f);
    if (oneIn(2, 2)) {
        emit(PSblackHuge, "PSblackHuge");
        spawn(LEVEL10, "LEVEL10", Out, "Out");
        spawn(VentLevel1, "VentLevel1", H1, "H1");
    }
    co_await waitBetween(0.3f, 0.8f);
    if (!oneIn(2, 2)) spawn(LEVEL10, "LEVEL10", Outfar, "Outfar");
}

// ---- lightning sequences ----------------------------------------------------------------------------------
// Each first waits up to 10 s. A flash adds to the intensity and caps the sum, so a lower cap can also lower
// what an earlier, brighter flash left.

Sequence Self::Lightning1Routine() {
    co_await waitBetween(0.f, 10.f);
    if (oneIn(2, 2)) emit(Lightning4, "Lightning4");
    thunder();
    jitter();
    flash(1.f, 2.f, 6.1f);
    co_await waitBetween(0.f, 7.f);
    // Of the four lightning sequences only this one sets LC, and it does not clear it again. The
    // step also has no jitter call, so the second flash keeps the light's current spot.
    LC = true;
    flash(2.f, 3.f, 7.1f);
    emit(Lightning4, "Lightning4");
}

Sequence Self::Lightning2Routine() {
    co_await waitBetween(0.f, 10.f);
    // This sequence keeps the flash light's changer from its first step.
    Ref<PositionChanger> changer;
    // The Ref lives in the sequence's frame and is asked again at each move, so no raw pointer is
    // held across the wait. If it is empty, jitter makes a fresh lookup through Llight.
    if (Light* l = Llight.get()) changer = l->gameObject().getComponent<PositionChanger>();
    auto move = [&] {
        if (PositionChanger* c = changer.get()) c->ChangePos();
        else jitter(); // says once that there is none
    };
    move();
    flash(1.5f, 3.f, 7.1f);
    thunder();
    emit(Lightning3, "Lightning3");
    co_await waitBetween(0.f, 7.f);
    // This is the only lightning sequence that moves the light before both of its flashes.
    move();
    flash(2.f, 4.f, 7.1f);
    emit(Lightning4, "Lightning4");
}

Sequence Self::Lightning3Routine() {
    co_await waitBetween(0.f, 10.f);
    jitter();
    flash(1.5f, 3.f, 6.1f);
    emit(Lightning3, "Lightning3");
    // The extra bolt between the flashes comes without light or sound. Its wait makes this the
    // longest lightning sequence: 10 + 3 + 7 = 20 s at most, against 17 s for the others.
    co_await waitBetween(0.f, 3.f);
    emit(Lightning2, "Lightning2");
    co_await waitBetween(0.f, 7.f);
    flash(2.f, 4.f, 6.1f);
    emit(Lightning1, "Lightning1");
    thunder();
}

Sequence Self::Lightning4Routine() {
    co_await waitBetween(0.f, 10.f);
    jitter();
    flash(1.5f, 2.4f, 6.1f);
    emit(Lightning1, "Lightning1");
    co_await waitBetween(0.f, 7.f);
    flash(2.f, 4.f, 6.1f);
    // Thunder accompanies the second flash here, so the first bolt stays silent.
    thunder();
    emit(Lightning4, "Lightning4");
}
