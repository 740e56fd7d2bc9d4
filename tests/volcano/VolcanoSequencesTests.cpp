// The eruption controller's timed sequences: each high band starts its own level sequence, the particle
// sequences puff their emitters, and the lightning sequences flash, jitter the light and thunder in time.
#include "volcano/VolcanoFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using plat::Vec3;
using volcano_test::kStep;
using volcano_test::Volcano;

namespace {

struct LevelCase {
    const char* label;
    float released;
    std::vector<std::string> spawns; // the whole sequence, in order
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.label; }

class LevelSequences : public ::testing::TestWithParam<LevelCase> {};

} // namespace

// Every chance test fails (draws of 1), so every "unless" action runs and no wait is longer than 0.3 s; the
// band's level counter is primed so that this eruption step starts the band's sequence.
TEST_P(LevelSequences, EachBandStartsItsOwnSequence) {
    const LevelCase& c = GetParam();
    Volcano v;
    v.setUp();
    v.script({1});
    v.vc->counts2 = 1.f;
    v.eruptTo(c.released);
    v.holdSteps();
    v.runFor(3.0);
    EXPECT_EQ(v.spawned(), c.spawns);
    EXPECT_EQ(v.warnings(""), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, LevelSequences,
    ::testing::Values(
        LevelCase{"band6_Level5delay",
                  300.f,
                  {"LEVEL5@In", "LEVEL5op1@Out", "VentLevel1@H1", "LEVEL5@In", "LEVEL5op1@Outfar", "VentLevel1@H1"}},
        LevelCase{"band7_Level6delay",
                  370.f,
                  {"LEVEL6@In", "LEVEL6op1@Outfar", "VentLevel2@H1", "LEVEL6@In", "LEVEL6op1@Outfar", "VentLevel2@H1"}},
        LevelCase{"band8_Level7delay", 430.f, {"LEVEL7op1@Outfar", "VentLevel3@H1", "LEVEL7@In", "VentLevel3@H1"}},
        LevelCase{"band9_Level8delay",
                  490.f,
                  {"LEVEL8@In", "VentLevel4@H1", "LEVEL8@In", "LEVEL8op1@Outfar", "VentLevel4@H1"}},
        LevelCase{"band10_Level9delay",
                  600.f,
                  {"LEVEL9@In", "VentLevel4@H1", "VentLevel2@H2", "LEVEL9@In", "LEVEL9op1@Outfar", "VentLevel4@H1",
                   "VentLevel2@H2"}},
        // Band 11 needs no counter: its sequence starts at every eruption step.
        LevelCase{"band11_Level10delay", 680.f, {"LEVEL10@In", "LEVEL10@Outfar"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

TEST(VolcanoSequences, PassedOpeningStepsAndBranchesTakeTheirOtherPaths) {
    // Every 1-in-n (=2) test passes (draws of 2) and every wait is its longest.
    struct Case {
        void (VolcanoControl::*start)();
        std::vector<std::string> spawns;
        std::vector<const char*> emitters; // at least one particle each
    };
    for (const Case& c : {
             Case{&VolcanoControl::Level6delay,
                  {"LEVEL10@Outfar", "LEVEL6@In", "LEVEL6op1@Outfar", "VentLevel2@H1", "LEVEL6@InConst",
                   "LEVEL6op1@Outfar", "VentLevel2@H1"},
                  {"PSblack", "PSvent1"}},
             // Step 5 chooses step 6, which the failing case above skips.
             Case{&VolcanoControl::Level7delay,
                  {"LEVEL10@Outfar", "LEVEL7@In", "LEVEL7op1@Outfar", "VentLevel3@H1", "VentLevel1@H2",
                   "LEVEL7@InConst", "LEVEL7op1@Outfar", "VentLevel3@H1", "VentLevel1@H2"},
                  {"PSblack", "PSvent1", "PSvent2"}},
             Case{&VolcanoControl::Level10delay, {"LEVEL10@Out", "VentLevel1@H1"}, {"PSblackHuge"}},
         }) {
        Volcano v;
        v.setUp();
        v.holdSteps();
        v.script({2});
        v.mark();
        (v.vc->*c.start)();
        v.runFor(4.0);
        EXPECT_EQ(v.spawned(), c.spawns);
        for (const char* e : c.emitters) EXPECT_GT(v.particles(e), 0) << e;
    }
}

TEST(VolcanoSequences, AFailedOpeningStepGoesOnWithoutItsWait) {
    Volcano v;
    v.setUp();
    v.holdSteps();
    v.script({1});
    v.mark();
    v.vc->Level8delay();
    // Step 1 runs within the call; the first wait comes after it.
    EXPECT_EQ(v.spawned(), std::vector<std::string>{"LEVEL8@In"});
}

TEST(VolcanoSequences, ParticleSequencesPuffTheirEmittersOverTwoWaits) {
    struct Case {
        void (VolcanoControl::*start)();
        double draw;
        std::map<std::string, int> first, total; // particles after the first step, and in the end
    };
    for (const Case& c : {
             Case{&VolcanoControl::ParticleStart,
                  2,
                  {{"PSblack", 1}, {"PSred", 1}},
                  {{"PSblack", 1}, {"PSred", 2}, {"PSblackL", 1}}},
             Case{&VolcanoControl::ParticleStart, 1, {{"PSred", 0}}, {{"PSred", 1}, {"PSblackL", 0}}},
             Case{&VolcanoControl::ParticleStart1,
                  2,
                  {{"PSblack", 1}, {"PSblackL", 1}, {"PSred", 1}, {"PSblackHuge", 1}},
                  {{"PSblack", 2}, {"PSblackL", 2}, {"PSred", 3}, {"PSblackHuge", 1}}},
             Case{&VolcanoControl::ParticleStart2,
                  2,
                  {{"PSblackL", 1}, {"PSred", 1}, {"PSblackHuge", 1}},
                  {{"PSblack", 1}, {"PSblackL", 2}, {"PSred", 2}, {"PSblackHuge", 1}}},
         }) {
        Volcano v;
        v.setUp();
        v.vc->setEnabled(false);
        v.script({c.draw});
        (v.vc->*c.start)();
        for (auto& [e, n] : c.first) EXPECT_EQ(v.particles(e), n) << e;
        v.runFor(5.0);
        for (auto& [e, n] : c.total) EXPECT_EQ(v.particles(e), n) << e;
    }
}

// ---- lightning --------------------------------------------------------------------------------------------

TEST(VolcanoSequences, LightningFlashesJittersAndThundersOnItsOwnClock) {
    Volcano v;
    v.setUp();
    v.vc->setEnabled(false); // no decay: the flash reads as the sequence left it
    Vec3 home = v.flash->transform().position();
    // First wait 4 s; the first bolt's test fails; thunder clip 0 at SoundLevel / 1.6; jitter +3, -1;
    // flash +1.5; wait 2 s; flash +2.5 (the bolt's own draws come last).
    v.script({4, 1, 0, 1.6, 3, -1, 1.5, 2, 2.5});
    v.vc->LightningStart1();
    v.runFor(4.0 - kStep);
    EXPECT_EQ(v.particles("Lightning4"), 0);
    EXPECT_TRUE(v.sounds.empty());
    EXPECT_FLOAT_EQ(v.vc->intens, 0.f);
    v.runFor(2 * kStep);
    EXPECT_EQ(v.particles("Lightning4"), 0);
    ASSERT_EQ(v.sounds.size(), 1u);
    EXPECT_EQ(v.sounds[0].clip, "Thunder");
    EXPECT_FLOAT_EQ(v.sounds[0].volume, 0.8f / 1.6f);
    EXPECT_EQ(v.sounds[0].at, v.mountain->transform().position());
    EXPECT_EQ(v.flash->transform().position(), home + Vec3(3.f, 0.f, -1.f));
    EXPECT_FLOAT_EQ(v.vc->intens, 1.5f);
    EXPECT_FALSE(v.vc->LC);
    v.runFor(2.0);
    EXPECT_TRUE(v.vc->LC);
    EXPECT_FLOAT_EQ(v.vc->intens, 4.f);
    EXPECT_EQ(v.particles("Lightning4"), 1);
}

TEST(VolcanoSequences, FlashesCapTheirSumAndALowerCapLowersABrighterFlash) {
    struct Case {
        void (VolcanoControl::*start)();
        float before, after; // intens before and after the first flash of a U draw of 3
    };
    for (Case c : {Case{&VolcanoControl::LightningStart2, 5.f, 7.1f}, Case{&VolcanoControl::LightningStart3, 7.f, 6.1f},
                   Case{&VolcanoControl::LightningStart4, 1.f, 3.4f}}) {
        Volcano v;
        v.setUp();
        v.vc->setEnabled(false);
        v.script({0, 3}); // no first wait; every real draw 3 (clamped into its range), every whole draw 0
        v.vc->intens = c.before;
        (v.vc->*c.start)();
        v.runFor(kStep);
        EXPECT_FLOAT_EQ(v.vc->intens, c.after) << c.before;
    }
}

TEST(VolcanoSequences, EachLightningSequenceFiresItsBoltsAndThunder) {
    struct Case {
        void (VolcanoControl::*start)();
        std::map<std::string, int> bolts;
        std::size_t thunder;
    };
    for (const Case& c :
         {Case{&VolcanoControl::LightningStart2, {{"Lightning3", 1}, {"Lightning4", 1}}, 1},
          Case{&VolcanoControl::LightningStart3, {{"Lightning3", 1}, {"Lightning2", 1}, {"Lightning1", 1}}, 1},
          Case{&VolcanoControl::LightningStart4, {{"Lightning1", 1}, {"Lightning4", 1}}, 1}}) {
        Volcano v;
        v.setUp();
        v.script({0});
        (v.vc->*c.start)();
        v.runFor(1.0);
        for (auto& [bolt, n] : c.bolts) EXPECT_EQ(v.particles(bolt), n) << bolt;
        EXPECT_EQ(v.sounds.size(), c.thunder);
    }
}

TEST(VolcanoSequences, WithoutThunderClipsOrAJitterTheFlashStillComesAndOneWarningSaysSo) {
    Volcano v;
    v.setUp();
    v.vc->Thunder.clear();
    v.t.world->destroy(v.jitter);
    v.t.frames(1, kStep);
    v.script({0, 3});
    for (int i = 0; i < 3; ++i) v.vc->LightningStart2();
    v.runFor(8.0);
    EXPECT_TRUE(v.sounds.empty());
    EXPECT_EQ(v.particles("Lightning4"), 3);
    EXPECT_EQ(v.warnings("Thunder is empty"), 1);
    EXPECT_EQ(v.warnings("no PositionChanger"), 1);
}

TEST(VolcanoSequences, MissingEmittersAndEmptyListsWarnOncePerName) {
    Volcano v;
    v.vc->PSred = nullptr;
    v.vc->LEVEL1.clear();
    v.setUp();
    v.script({2});
    for (int i = 0; i < 4; ++i) {
        v.eruptTo(250.f); // band 5: ParticleStart emits PSred twice
        v.eruptTo(70.f);  // band 2: a LEVEL1 fountain
    }
    v.runFor(3.0);
    EXPECT_EQ(v.warnings("PSred"), 1);
    EXPECT_EQ(v.warnings("LEVEL1 is empty"), 1);
}

// ---- the flash light's jitter -----------------------------------------------------------------------------

TEST(PositionChanger, JittersAroundItsFirstPositionAtItsHeight) {
    Volcano v;
    v.setUp();
    Vec3 home = v.flash->transform().position();
    v.script({10, -10}); // clamped to the largest offset
    v.jitter->ChangePos();
    EXPECT_EQ(v.flash->transform().position(), home + Vec3(4.f, 0.f, -4.f));
    v.script({0.5, 1.5});
    v.jitter->ChangePos();
    EXPECT_EQ(v.flash->transform().position(), home + Vec3(0.5f, 0.f, 1.5f)); // from home, not from the last spot
    EXPECT_EQ(v.jitter->originalPosition, home);
}
