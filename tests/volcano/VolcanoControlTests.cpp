// The eruption controller: set-up, the per-step feedback, the step window, the band table with its counters,
// the blast and pool once per cycle, the hooter, and the scene-bound operations.
#include "volcano/VolcanoControl.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "support/GameWorld.h"
#include "volcano/LensFlare.h"
#include "volcano/VolcanoFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using plat::GameObject;
using plat::Transform;
using plat::Vec3;
using volcano_test::kStep;
using volcano_test::Volcano;

// Steps the eruption controller with scripted random draws and compares what it spawns, counts and
// lights up. The pressure, Delayer, is the main input: it selects a band, and the band decides the
// copies, the counters and the value the step counter restarts from. Tests call setUp() first,
// then script the draws, then use eruptTo(), which runs an eruption step that leaves the given
// pressure, or steps() for plain physics steps. The counters and the once-per-cycle flags live on
// from step to step, so later checks in a test depend on earlier ones.
TEST(VolcanoControl, SetUpArmsTheCycleAndSchedulesTheFirstSmoke) {
    Volcano v;
    // The flash and the bar start at values other than zero, so the zeros checked below prove that
    // set-up resets them.
    v.flash->intensity = 3.f;
    v.bar->fillAmount = 0.7f;
    v.setUp();
    VolcanoControl& c = *v.vc;
    EXPECT_FLOAT_EQ(c.MINt, 40.f);
    EXPECT_FLOAT_EQ(c.MAXt, 50.f);
    EXPECT_FLOAT_EQ(c.Delayer, -20.f);
    EXPECT_TRUE(c.SF && c.SPyro && c.OnceEX && c.OncePool && c.Oppt);
    EXPECT_FALSE(c.Auto || c.Fade || c.cceck || c.LC || c.powerup);
    EXPECT_EQ(c.TR.get(), &v.mountain->transform());
    EXPECT_EQ(c.color, plat::Color(1.f, 0.5f, 0.2f, 1.f));
    // The lava light holds 0.06 only until the first physics step.
    EXPECT_FLOAT_EQ(v.lava->intensity, 0.06f);
    EXPECT_FLOAT_EQ(v.flash->intensity, 0.f);
    EXPECT_FALSE(v.flash->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(v.flare->intensity, 0.f);
    EXPECT_FLOAT_EQ(v.bar->fillAmount, 0.f);
    EXPECT_EQ(v.count("T.SmokeCratorVent"), 1);
    EXPECT_TRUE(c.isCallPending("DelayStart"));
    EXPECT_FALSE(v.t.log.contains("Volcano IOS Activate"));
    EXPECT_FALSE(v.t.log.contains("are skipped"));

    // Nine seconds later the first crater smoke rises at the inner crater.
    v.script({1000});
    v.mark();
    // 452 frames of 0.02 s make 9.04 s, just past the nine-second delay.
    v.t.frames(9 * 50 + 2, kStep);
    EXPECT_EQ(v.count("T.SmokeCrator1"), 1);
}

TEST(VolcanoControl, IosNarrowsTheStepWindowAndSaysSo) {
    Volcano v(true);
    v.setUp();
    EXPECT_TRUE(v.t.log.contains("Volcano IOS Activate"));
    EXPECT_FLOAT_EQ(v.vc->MINt, 30.f);
    EXPECT_FLOAT_EQ(v.vc->MAXt, 40.f);
}

// The counter has to be strictly greater than the draw. On the desktop window a draw of 0 becomes
// 40 and erupts at step 41, 45.5 erupts at 46, and 1000 becomes 50 and erupts at 51.
TEST(VolcanoControl, EruptionStepComesWhenTheStepCounterPassesADrawInTheWindow) {
    struct Case {
        bool ios;
        double draw; // clamped into the window by the scripted source
        int eruptsAt;
    };
    for (Case c :
         {Case{false, 0, 41}, Case{false, 1000, 51}, Case{false, 45.5, 46}, Case{true, 0, 31}, Case{true, 1000, 41}}) {
        Volcano v(c.ios);
        v.setUp();
        v.script({c.draw});
        // Stops one step short: the counter equals the number of steps taken, which shows that no
        // eruption has reset it yet.
        v.steps(c.eruptsAt - 1);
        EXPECT_FLOAT_EQ(v.vc->timer, float(c.eruptsAt - 1)) << c.ios << " " << c.draw;
        v.steps(1);
        EXPECT_FLOAT_EQ(v.vc->timer, 0.f) << c.ios << " " << c.draw; // band 0 restarts at 0
    }
}

TEST(VolcanoControl, SeededStepWindowKeepsEveryGapInsideItsBounds) {
    for (bool ios : {false, true}) {
        Volcano v(ios);
        v.setUp();
        // Both bounds are one above the window's 30 to 40 or 40 to 50, because the counter must
        // pass the draw and not just reach it.
        int lo = ios ? 31 : 41, hi = ios ? 41 : 51;
        int since = 0, gaps = 0;
        for (int i = 0; i < 3000; ++i) {
            v.steps(1);
            ++since;
            // A zero counter marks an eruption here because the pressure stays in band 0, which
            // restarts it at 0; bands 1 to 5 restart it at 2, 5 or 6.
            if (v.vc->timer == 0.f) {
                EXPECT_GE(since, lo);
                EXPECT_LE(since, hi);
                since = 0, ++gaps;
            }
        }
        // Makes sure the loop saw eruptions at all, since the bounds above are checked only when
        // one happens: more than 58 gaps on desktop and more than 73 on iOS.
        EXPECT_GT(gaps, 3000 / hi);
    }
}

// ---- the band table ---------------------------------------------------------------------------------------

struct BandCase {
    const char* label;
    // The pressure left after the step's own release, which is the value the band is chosen by.
    float released;
    std::vector<double> draws; // the step-window draw, the hooter test, then the row's own draws in order
    // Copies in the order they appear, written as the template's list name, an @ and the spawn
    // point.
    std::vector<std::string> spawns;
    // Where the step counter restarts. A higher value brings the next eruption sooner: from 6, a
    // draw of 40 is passed after 35 steps and not 41.
    float timerAfter;
    // State of the flash object before the step; band 6 is tried with it off, to show that
    // lightning switches it on.
    bool flashBefore = true;
    bool flashAfter = true;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.label; }

// TEST_P needs a class tied to the parameter type; it holds no state, since the test body builds
// its own Volcano.
class BandTable : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandTable, RunsTheFirstMatchingRow) {
    const BandCase& c = GetParam();
    Volcano v;
    v.setUp();
    // Set after setUp(), which leaves the flash object inactive and would undo an earlier change.
    v.flash->gameObject().setActive(c.flashBefore);
    v.script(c.draws);
    v.eruptTo(c.released);
    EXPECT_FLOAT_EQ(v.vc->Delayer, c.released);
    EXPECT_EQ(v.spawned(), c.spawns);
    EXPECT_FLOAT_EQ(v.vc->timer, c.timerAfter);
    EXPECT_EQ(v.flash->gameObject().activeSelf(), c.flashAfter);
    EXPECT_FALSE(v.t.log.contains("nothing spawned"));
}

// Each row starts with 40 for the step window and 1, which fails the hooter test. In
// band2_above_40 the 5 then passes the puff's chance and 0 picks its entry, the next 0 picks
// LEVEL1, 2 passes the crater smoke's chance and the last 0 picks that entry. A failed chance
// takes no pick, so changing the order or number of draws in a band shifts the values after it.
// Rows sit on the band limits to pin which side they belong to.
INSTANTIATE_TEST_SUITE_P(
    Bands, BandTable,
    ::testing::Values(
        BandCase{"band0_floor", -20.f, {40, 1, 2, 0, 0}, {"SmokeCrator1@In", "LavaFlowPool1@TR"}, 0},
        BandCase{"band0_at_0_no_smoke", 0.f, {40, 1, 1, 0}, {"LavaFlowPool1@TR"}, 0},
        BandCase{"quiet_between_0_and_2", 1.f, {40, 1}, {}, 0}, BandCase{"quiet_just_below_2", 1.999f, {40, 1}, {}, 0},
        BandCase{"band1_at_2", 2.f, {40, 1, 2, 0}, {"SmokeCrator1@In"}, 6, true, false},
        BandCase{"band1_at_40", 40.f, {40, 1, 2, 0}, {"SmokeCrator1@In"}, 6, true, false},
        BandCase{"band1_test_fails", 20.f, {40, 1, 1}, {}, 6, true, true},
        BandCase{"band2_above_40",
                 40.01f,
                 {40, 1, 5, 0, 0, 2, 0},
                 {"SmokePuffSmolder@In", "LEVEL1@In", "SmokeCrator1@Out"},
                 6},
        BandCase{"band2_at_100", 100.f, {40, 1, 1, 0, 1}, {"LEVEL1@In"}, 6},
        BandCase{"band3_at_160",
                 160.f,
                 {40, 1, 5, 0, 4, 0, 2, 0},
                 {"SmokePuffSmolder@In", "SmokeCratorVent@H1", "LEVEL2@InConst"},
                 6},
        BandCase{"band3_else_in", 130.f, {40, 1, 1, 1, 1, 0}, {"LEVEL2@In"}, 6},
        BandCase{"band4_at_220",
                 220.f,
                 {40, 1, 4, 0, 4, 0, 0, 2, 0},
                 {"SmokePuffSmolder@In", "SmokeCratorVent@H1", "LEVEL3op1@Out", "LEVEL3@InConst"},
                 5},
        BandCase{"band4_else_in", 200.f, {40, 1, 1, 1, 0, 1, 0}, {"LEVEL3op1@Out", "LEVEL3@In"}, 5},
        BandCase{"band5_at_280",
                 280.f,
                 {40, 1, 4, 0, 2, 0, 0, 0},
                 {"SmokePuffSmolder@Out", "LEVEL4@InConst", "LEVEL4op1@Out", "VentLevel1@H1"},
                 2},
        BandCase{"band5_else_in", 250.f, {40, 1, 5, 1, 0, 0, 0}, {"LEVEL4@In", "LEVEL4op1@Out", "VentLevel1@H1"}, 2},
        BandCase{"band6_at_340_lightning", 340.f, {40, 1, 5, 0, 2}, {"SmokePuffs@Out"}, 0, false, true},
        BandCase{"band6_no_lightning", 300.f, {40, 1, 1, 1}, {}, 0, false, false},
        BandCase{"band7_at_400", 400.f, {40, 1, 5, 0, 2, 2}, {"SmokePuffs@Outfar"}, 0},
        BandCase{"band8_at_460", 460.f, {40, 1, 5, 0, 2, 2}, {"SmokePuffs@Outfar"}, 0},
        BandCase{"band9_at_520", 520.f, {40, 1, 5, 0, 2, 2}, {"SmokePuffsEnd@Outfar"}, 0},
        BandCase{"band10_above_520", 520.5f, {40, 1, 5, 0, 2, 2}, {"SmokePuffsEnd@Outfar"}, 0},
        BandCase{"band10_at_650", 650.f, {40, 1, 5, 0, 2, 2}, {"SmokePuffsEnd@Outfar"}, 0},
        BandCase{"band11_at_695", 695.f, {40, 1}, {"LEVEL10@In"}, 0}, // its fountain sequence opens at once
        BandCase{"blast_above_695", 695.01f, {40, 1, 0}, {"ShockWave@FinalBlastPoint"}, 0}),
    [](const auto& c) { return std::string(c.param.label); });

// An upper limit belongs to the band below it: 40 is band 1 and 40.001 is band 2. Pressures above
// 0 and below 2 belong to no band and give -1.
TEST(VolcanoControl, BandOfSplitsAtTheBoundaries) {
    struct Case {
        float d;
        int band;
    };
    for (Case c :
         {Case{-20.f, 0},   Case{0.f, 0},     Case{0.001f, -1}, Case{1.99f, -1},  Case{2.f, 1},    Case{40.f, 1},
          Case{40.001f, 2}, Case{100.f, 2},   Case{160.f, 3},   Case{220.f, 4},   Case{280.f, 5},  Case{340.f, 6},
          Case{400.f, 7},   Case{460.f, 8},   Case{520.f, 9},   Case{520.1f, 10}, Case{650.f, 10}, Case{650.1f, 11},
          Case{695.f, 11},  Case{695.1f, 12}, Case{5000.f, 12}})
        EXPECT_EQ(VolcanoControl::bandOf(c.d), c.band) << c.d;
}

TEST(VolcanoControl, TheBandsReleaseAndRefreshTheFlowsAndTurnTheBlastPoint) {
    Volcano v;
    v.setUp();
    for (int i = 0; i < 3; ++i) v.t.world->createObject("Flow " + std::to_string(i)).setTag("Flow");
    v.t.world->createObject("Hidden flow").setTag("Flow");
    // Inactive objects are not collected, so the list holds three flows and not four.
    v.t.world->find("Hidden flow")->setActive(false);
    v.script({0});
    v.eruptTo(70.f);
    EXPECT_EQ(v.vc->flow.size(), 3u);
    // The blast point turns toward the viewer on the ground plane only; a y part here would mean
    // the viewer's height leaked in.
    Vec3 f = v.bpoint->forward();
    EXPECT_NEAR(f.x, 1.f, 1e-4f); // the viewer at +x, its height ignored
    EXPECT_NEAR(f.y, 0.f, 1e-4f);

    // Band 7's smoke puff also clears the start flag.
    EXPECT_TRUE(v.vc->Oppt);
    // 40 sets the window, 1 fails the hooter, 5 passes the puff's chance, 0 picks its entry, and
    // the ones fail the chances that remain.
    v.script({40, 1, 5, 0, 1, 1});
    v.eruptTo(380.f);
    EXPECT_FALSE(v.vc->Oppt);
    EXPECT_EQ(v.spawned(), std::vector<std::string>{"SmokePuffs@Outfar"});
}

// ---- counters ---------------------------------------------------------------------------------------------

struct FlowCase {
    float released;
    // The highest count that does not spawn yet; the flow comes on the step that goes past it.
    float threshold;
    const char* list;
};

TEST(VolcanoControl, FlowCounterSpawnsPastEachBandsThresholdWhileTheMountainHasRoom) {
    for (FlowCase c :
         {FlowCase{200.f, 15, "LavaFlowMain2"}, FlowCase{250.f, 15, "LavaFlow2"}, FlowCase{300.f, 15, "LavaFlow2"},
          FlowCase{370.f, 13, "LavaFlow3"}, FlowCase{430.f, 11, "LavaFlow3"}, FlowCase{490.f, 8, "LavaFlow4"},
          FlowCase{600.f, 8, "LavaFlowMain2"}}) {
        Volcano v;
        v.setUp();
        v.script({0}); // every chance test fails, every pick is the first entry
        // One below the threshold, so two steps show both sides. At 200 the count goes from 14 to
        // 15 without a flow, then to 16, which passes 15, spawns the flow and resets the count to
        // 0.
        v.vc->counts = c.threshold - 1.f;
        v.eruptTo(c.released);
        EXPECT_FLOAT_EQ(v.vc->counts, c.threshold) << c.list;
        EXPECT_EQ(v.count(std::string("T.") + c.list), 0) << c.list;
        v.eruptTo(c.released);
        EXPECT_FLOAT_EQ(v.vc->counts, 0.f) << c.list;
        auto s = v.spawned();
        ASSERT_FALSE(s.empty()) << c.list;
        // Only the last copy is compared, because the band's other spawns come before the flow.
        EXPECT_EQ(s.back(), std::string(c.list) + "@TR");
    }
}

TEST(VolcanoControl, FlowCounterSkipsTheSpawnWhenEightFlowsLiveButStillResets) {
    // Seven live flows leave room for one more; eight fill the mountain.
    for (int live : {7, 8}) {
        Volcano v;
        v.setUp();
        for (int i = 0; i < live; ++i) v.t.world->createObject("Flow").setTag("Flow");
        v.script({0});
        // The step raises this to 9, past band 9's threshold of 8, so the counter resets in both
        // cases and only the spawn depends on the room left.
        v.vc->counts = 8.f;
        v.eruptTo(490.f);
        EXPECT_FLOAT_EQ(v.vc->counts, 0.f);
        EXPECT_EQ(v.count("T.LavaFlow4"), live == 7 ? 1 : 0) << live;
    }
}

TEST(VolcanoControl, CountersCarryOverFromBandToBand) {
    Volcano v;
    v.setUp();
    v.script({0});
    v.eruptTo(300.f); // band 6: both counters
    EXPECT_FLOAT_EQ(v.vc->counts, 1.f);
    EXPECT_FLOAT_EQ(v.vc->counts2, 1.f);
    // The level counter goes from 1 to 2, passes its limit of 1 and starts over, while the flow
    // counter just keeps adding.
    v.eruptTo(600.f); // band 10: the level counter passes 1 and starts over
    EXPECT_FLOAT_EQ(v.vc->counts, 2.f);
    EXPECT_FLOAT_EQ(v.vc->counts2, 0.f);
    v.eruptTo(200.f); // band 4: flows only
    EXPECT_FLOAT_EQ(v.vc->counts, 3.f);
    EXPECT_FLOAT_EQ(v.vc->counts2, 0.f);
    v.eruptTo(70.f); // band 2 touches neither
    v.eruptTo(-20.f);
    EXPECT_FLOAT_EQ(v.vc->counts, 3.f);
    // Band 7 raises this to 9, still under its 13. Band 9 then makes it 10, which is past its own
    // limit of 8, so one step is enough to spawn a flow.
    v.vc->counts = 8.f;
    v.eruptTo(380.f); // band 7 needs more than 13
    EXPECT_FLOAT_EQ(v.vc->counts, 9.f);
    v.eruptTo(500.f); // band 9 needs more than 8: the carried count spawns at once
    EXPECT_FLOAT_EQ(v.vc->counts, 0.f);
    EXPECT_EQ(v.count("T.LavaFlow4"), 1);
}

// ---- blast and pool ---------------------------------------------------------------------------------------

TEST(VolcanoControl, BlastFiresOncePerCycle) {
    Volcano v;
    v.setUp();
    v.script({0});
    v.eruptTo(798.7f);
    EXPECT_FALSE(v.vc->OnceEX);
    EXPECT_TRUE(v.vc->isCallPending("FinalBlast"));
    EXPECT_EQ(v.shockwave->particleCount(), 1);
    EXPECT_EQ(v.count("T.ShockWave"), 1);
    EXPECT_FLOAT_EQ(v.vc->timer, 0.f);

    // Still above 695: nothing but the release.
    v.vc->timer = 100.f;
    v.mark();
    // A counter of 100 is past the top of the window, so this one step has to be an eruption step.
    // With OnceEX off it releases 1.3 and does nothing else.
    v.steps(1);
    EXPECT_FLOAT_EQ(v.vc->Delayer, 798.7f - 1.3f);
    EXPECT_TRUE(v.spawned().empty());
    EXPECT_EQ(v.count("T.ShockWave"), 1);

    // Re-armed (the reset does so), it fires again.
    v.vc->OnceEX = true;
    v.eruptTo(750.f);
    EXPECT_EQ(v.count("T.ShockWave"), 2);
}

TEST(VolcanoControl, LavaPoolOncePerCycleAndAgainAfterTheReset) {
    Volcano v;
    v.setUp();
    v.script({0});
    v.eruptTo(-20.f);
    EXPECT_EQ(v.count("T.LavaFlowPool1"), 1);
    EXPECT_FALSE(v.vc->OncePool);
    // Still band 0, but OncePool is off by now, so the step adds no second pool.
    v.eruptTo(-5.f);
    EXPECT_EQ(v.count("T.LavaFlowPool1"), 1);

    // The reset drops the pressure to -60 and re-arms the pool; the next eruption step floors it to -20.
    v.vc->OncePool = true;
    v.vc->Delayer = -60.f;
    v.vc->timer = 100.f;
    v.steps(1);
    // The floor is applied on the eruption step: -60 comes up to -20, and the re-armed pool spawns
    // in that same step.
    EXPECT_FLOAT_EQ(v.vc->Delayer, -20.f);
    EXPECT_EQ(v.count("T.LavaFlowPool1"), 2);
}

// ---- per-step feedback ------------------------------------------------------------------------------------

TEST(VolcanoControl, FillBarMovesOnlyWhenItsStepChangesAndThePressureIsPositive) {
    struct Row {
        float pressure;
        float shown;
        // The index of the bar's last update, -1 before the first. The rows fit 68 steps over 700:
        // 6 gives 0.58 and stays at 0, 10.3 gives 1.0006 and moves to 1. The index goes on past 68
        // (800 gives 77), while the bar itself stops at 1.
        int step;
    };
    Volcano v;
    v.setUp();
    v.script({1000}); // no eruption step while the counter is kept low
    // The order of rows matters, because each one starts from the bar left by the one before: -5
    // and 0 keep showing 10.3 / 700.
    for (Row r : {Row{-20.f, 0.f, -1}, Row{5.f, 5.f / 700.f, 0}, Row{6.f, 5.f / 700.f, 0}, Row{10.3f, 10.3f / 700.f, 1},
                  Row{-5.f, 10.3f / 700.f, 1}, Row{0.f, 10.3f / 700.f, 1}, Row{700.f, 1.f, 68}, Row{800.f, 1.f, 77},
                  Row{720.f, 1.f, 69}, Row{350.f, 0.5f, 34}}) {
        v.vc->Delayer = r.pressure;
        v.vc->timer = 0.f;
        v.steps(1);
        EXPECT_FLOAT_EQ(v.bar->fillAmount, r.shown) << r.pressure;
        EXPECT_FLOAT_EQ(v.vc->fillAmount, r.shown) << r.pressure;
        EXPECT_EQ(v.vc->lastStep, r.step) << r.pressure;
    }
}

TEST(VolcanoControl, FlashDecaysAndTintsTheSmoke) {
    Volcano v;
    v.setUp();
    v.script({1000});
    v.vc->intens = 7.1f;
    v.steps(1);
    // The flash loses 0.25 per step.
    const float left = 7.1f - 0.25f;
    EXPECT_FLOAT_EQ(v.vc->intens, left);
    EXPECT_FLOAT_EQ(v.flash->intensity, left);
    // 6.85 / 6.5 is about 1.05, so right after a strong flash the tint goes above 1 and is not
    // clamped.
    float g = left / 6.5f;
    EXPECT_EQ(v.vc->SmokeEf, plat::Color(g, g, g, 1.f));
    EXPECT_EQ(v.vc->Smoke5vol->color(), v.vc->SmokeEf);

    // Below zero the flash light reads 0, never a negative brightness.
    v.vc->intens = 0.1f;
    // 0.1 - 0.25 would be -0.15, so this step has to stop at zero.
    v.steps(1);
    EXPECT_FLOAT_EQ(v.vc->intens, 0.f);
    EXPECT_FLOAT_EQ(v.flash->intensity, 0.f);
    EXPECT_EQ(v.vc->SmokeEf, plat::Color(0.f, 0.f, 0.f, 1.f));

    // At night the smoke keeps its own tint.
    v.vc->DNight = true;
    v.vc->intens = 3.f;
    // A colour the grey tint can never produce, so any write to the material would show.
    v.vc->Smoke5vol->setColor(plat::Color::red);
    v.steps(1);
    EXPECT_EQ(v.vc->Smoke5vol->color(), plat::Color::red);
    // Night mode stops only the tinting; the light itself still fades from 3 to 2.75.
    EXPECT_FLOAT_EQ(v.flash->intensity, 2.75f);
}

TEST(VolcanoControl, LavaLightAndGlowFollowThePressureAndNeverGoNegative) {
    Volcano v;
    v.setUp();
    v.script({1000});
    v.vc->Delayer = 340.f;
    v.vc->timer = 0.f;
    v.steps(1);
    // The pressure divided by 170, so 340 gives 2; the range and the glow's scale divide it by
    // 300.
    EXPECT_FLOAT_EQ(v.lava->intensity, 2.f);
    EXPECT_FLOAT_EQ(v.lava->range, 340.f / 300.f);
    EXPECT_FLOAT_EQ(v.vc->scaleValue, 340.f / 300.f);
    EXPECT_EQ(v.glow->localScale(), Vec3(340.f / 300.f));

    v.vc->Delayer = -20.f;
    v.vc->timer = 0.f;
    v.steps(1);
    EXPECT_FLOAT_EQ(v.lava->intensity, 0.f);
    EXPECT_FLOAT_EQ(v.lava->range, 0.f);
    // The glow keeps a scale of 0.1 where the light's intensity and range go down to 0.
    EXPECT_FLOAT_EQ(v.vc->scaleValue, 0.1f);
}

TEST(VolcanoControl, FlareFadesTowardThePressureUnlessTheMountainHidesIt) {
    Volcano v;
    v.setUp();
    v.script({1000});
    v.vc->Delayer = 88.f;
    v.vc->timer = 0.f;
    v.steps(1);
    // The ray runs from the camera to the flare point, as long as that distance, against the mountain layers.
    EXPECT_EQ(v.rays->origin, Vec3(0.f, 1.f, -10.f));
    EXPECT_NEAR(v.rays->direction.z, 1.f, 1e-6f);
    EXPECT_FLOAT_EQ(v.rays->length, 10.f);
    EXPECT_EQ(v.rays->mask, 1u << 8);
    // 0.1 + 0.001 = 0.101 at this pressure.
    float target = 88.f / 880.f + 0.001f;
    // The share of the remaining gap closed in one step: 0.02 s at a rate of 6 is 0.12, so the
    // first step from 0 reaches 0.101 * 0.12 = 0.01212.
    float k = 0.02f * 6.f;
    EXPECT_FLOAT_EQ(v.vc->targetIntensity, target);
    EXPECT_FLOAT_EQ(v.vc->currentIntensity, target * k);
    EXPECT_FLOAT_EQ(v.flare->intensity, target * k);

    v.rays->blocked = true;
    float before = v.vc->currentIntensity;
    v.vc->timer = 0.f;
    v.steps(1);
    EXPECT_FLOAT_EQ(v.vc->targetIntensity, 0.f);
    // A blocked ray makes the target 0, so the flare keeps 0.88 of its value per step and fades
    // out without a jump.
    EXPECT_FLOAT_EQ(v.vc->currentIntensity, before * (1.f - k));
    EXPECT_FLOAT_EQ(v.lava->intensity, 88.f / 170.f); // follows the pressure while SF is on

    // With SF off the lava light follows the fading flare.
    v.rays->blocked = false;
    v.vc->SF = false;
    v.vc->fadeSpeed = 0.8f;
    before = v.vc->currentIntensity;
    v.vc->timer = 0.f;
    v.steps(1);
    // The ray is clear again, yet the flare still fades toward 0 because SF is off: 0.02 * 0.8
    // leaves 0.984 of it.
    float now = before * (1.f - 0.02f * 0.8f);
    EXPECT_FLOAT_EQ(v.vc->currentIntensity, now);
    EXPECT_FLOAT_EQ(v.lava->intensity, now);

    // A fade rate past one step's worth lands on the target at once.
    v.vc->SF = true;
    // 0.02 * 500 is 10; unless that share is held at 1, the flare would shoot far past its target.
    v.vc->fadeSpeed = 500.f;
    v.vc->timer = 0.f;
    v.steps(1);
    EXPECT_FLOAT_EQ(v.vc->currentIntensity, target);
}

TEST(VolcanoControl, FlareAtTheCameraCastsNoRay) {
    Volcano v;
    // Puts the flare at the camera itself, where the distance is 0 and a ray would have no
    // direction.
    v.vc->lensFlareTransform = &v.vc->mainCamera->transform();
    v.setUp();
    v.script({1000});
    v.vc->Delayer = 88.f;
    v.steps(1);
    EXPECT_EQ(v.rays->rays, 0);
    // With no ray cast, the flare counts as visible and brightens.
    EXPECT_GT(v.vc->currentIntensity, 0.f);
}

TEST(VolcanoControl, AutoModeRaisesThePressureEachStep) {
    Volcano v;
    v.setUp();
    v.script({1000});
    v.vc->AutoOnOff();
    v.steps(10);
    // Ten additions of 0.09 gather rounding error, so the sum of -19.1 is compared with a wider
    // tolerance.
    EXPECT_NEAR(v.vc->Delayer, -20.f + 10 * 0.09f, 1e-4f);
}

// ---- hooter -----------------------------------------------------------------------------------------------

TEST(VolcanoControl, HooterSoundsFromTheShipNearestTheMountainWhenTheViewerIsClose) {
    struct Case {
        const char* label;
        Vec3 shipA, shipB; // A listed first
        const char* closest;
        // True when the ship nearest the mountain is also close to the viewer. A at (12, 4, 10) is
        // about 1.4 from the viewer and sounds; A at (9, 0, 10) is about 6.4 away and stays
        // silent, even though B is only 1 away, because B is farther from the mountain. On a tie
        // the ship listed first is kept.
        bool sounds;
    };
    // The mountain sits at (10, 0, 10), the viewer at (13, 5, 10).
    for (Case c : {Case{"nearest_is_close_to_viewer", {12.f, 4.f, 10.f}, {20.f, 0.f, 10.f}, "A", true},
                   Case{"nearest_is_far_from_viewer", {9.f, 0.f, 10.f}, {13.f, 4.f, 10.f}, "A", false},
                   Case{"second_is_nearer", {30.f, 0.f, 10.f}, {12.f, 4.f, 10.f}, "B", true},
                   Case{"equal_first_wins", {12.f, 4.f, 10.f}, {8.f, 4.f, 10.f}, "A", true}}) {
        Volcano v;
        v.setUp();
        GameObject& a = v.t.world->createObject("A");
        a.transform().setPosition(c.shipA);
        GameObject& b = v.t.world->createObject("B");
        b.transform().setPosition(c.shipB);
        v.vc->ContainerShip = {&a, &b};
        v.vc->Hooter = {plat::AudioClip::silent(1.f)};
        v.vc->SoundLevel = 0.5f;
        v.script({40, 3, 0}); // window, hooter test passes, clip pick; then a quiet band
        // A pressure of 1 lies between the bands, so nothing but the hooter can act in this step.
        v.eruptTo(1.f);
        ASSERT_NE(v.vc->Closest.get(), nullptr) << c.label;
        EXPECT_EQ(v.vc->Closest->name(), c.closest) << c.label;
        EXPECT_EQ(v.sounds.size(), c.sounds ? 1u : 0u) << c.label;
    }
}

TEST(VolcanoControl, HooterWithoutShipsStaysSilent) {
    Volcano v;
    v.setUp();
    v.vc->Hooter = {plat::AudioClip::silent(1.f)};
    // The same draws as in the test above, so the hooter's chance passes and the silence comes
    // from the empty ship list.
    v.script({40, 3, 0});
    v.eruptTo(1.f);
    EXPECT_EQ(v.vc->Closest.get(), nullptr);
    EXPECT_TRUE(v.sounds.empty());
}

// ---- scene-bound operations and failures ------------------------------------------------------------------

TEST(VolcanoControl, SceneOperations) {
    Volcano v;
    GameObject& glowObj = v.t.world->createObject("AutoGlow");
    glowObj.setActive(false);
    v.vc->AutoGlow = &glowObj;
    v.setUp();
    v.script({1000});

    v.vc->AutoOnOff();
    EXPECT_TRUE(v.vc->Auto);
    EXPECT_TRUE(glowObj.activeSelf());
    v.vc->AutoOnOff();
    EXPECT_FALSE(v.vc->Auto);
    EXPECT_FALSE(glowObj.activeSelf());

    v.vc->DelayerADD();
    v.vc->DelayerADD2();
    // One small and one large tap amount together bring the pressure to -19.45.
    EXPECT_FLOAT_EQ(v.vc->Delayer, -20.f + 0.1f + 0.45f);

    v.vc->PowerUp();
    EXPECT_TRUE(v.vc->powerup);
    v.vc->PowerDown();
    EXPECT_FALSE(v.vc->powerup);
    // PowerDown() clears powerup at once but holds cceck for about 3.4 s: it is still set at 3.38
    // s and cleared by 3.42 s.
    EXPECT_TRUE(v.vc->cceck);
    v.t.frames(169, kStep); // 3.38 s
    EXPECT_TRUE(v.vc->cceck);
    v.t.frames(2, kStep);
    EXPECT_FALSE(v.vc->cceck);

    v.mark();
    v.vc->Level1();
    EXPECT_EQ(v.spawned(), std::vector<std::string>{"LEVEL1@In"});
}

TEST(VolcanoControl, EmptyListsAndMissingPointsAreLoggedAndSkipped) {
    Volcano v;
    // Emptied before setUp(), because set-up already spawns the first vent smoke from this list.
    v.vc->SmokeCratorVent.clear();
    v.setUp();
    EXPECT_TRUE(v.t.log.contains("SmokeCratorVent is empty"));

    // The row's other actions still run.
    v.vc->SmokeCrator1.clear();
    // Switched on so that the later check shows the band still turning it off after the failed
    // smoke spawn.
    v.flash->gameObject().setActive(true);
    // The 2 passes the smoke's chance test; with a failed chance the empty list would not be
    // reached.
    v.script({40, 1, 2});
    v.eruptTo(20.f);
    EXPECT_TRUE(v.t.log.contains("SmokeCrator1 is empty"));
    EXPECT_FALSE(v.flash->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(v.vc->timer, 6.f);

    // A list holding a null entry is a different failure from an empty list, and its message gives
    // the index.
    v.vc->LEVEL1 = {nullptr};
    v.vc->Level1();
    EXPECT_TRUE(v.t.log.contains("entry 0 of LEVEL1 is missing"));

    // Puts a valid template back, so that the missing spawn point is the one thing left to fail.
    v.vc->LEVEL1 = {v.t.world->findTemplate("T.LEVEL1")};
    v.vc->In = nullptr;
    v.mark();
    v.vc->Level1();
    EXPECT_TRUE(v.t.log.contains("no spawn point In for LEVEL1"));
    EXPECT_TRUE(v.spawned().empty());
}

TEST(VolcanoControl, MissingFeedbackReferencesAreNamedOnceAndSkipped) {
    test::GameWorld t;
    auto& vc = t.world->createObject("Mountain").addComponent<VolcanoControl>();
    // Four seconds of steps are more than the longest window of 51, so the controller goes through
    // eruption steps as well as feedback with nothing assigned.
    t.frames(200, kStep);
    EXPECT_TRUE(
        t.log.contains("no LavaLight, Llight, LensFlares, lensFlareTransform, mainCamera, Fillbar, VV, Smoke5vol set"));
    EXPECT_TRUE(t.log.contains("SmokeCratorVent is empty"));
    EXPECT_FLOAT_EQ(vc.Delayer, -20.f);
}
