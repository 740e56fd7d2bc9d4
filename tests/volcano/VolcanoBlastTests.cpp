// The final blast chain: the blast once per cycle, the viewer rig's distances, the aftermath, the reset that
// drops the pressure and re-arms the cycle, the pyroclastic flow, and a second cycle that blasts again.
#include "volcano/VolcanoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::GameObject;
using plat::Quat;
using plat::Vec3;
using volcano_test::kStep;
using volcano_test::Volcano;

namespace {

/// Fires the blast trigger and returns the game time of its eruption step.
double trigger(Volcano& v) {
    v.vc->MINt = 40.f, v.vc->MAXt = 50.f;
    v.eruptTo(700.f);
    v.holdSteps();
    return v.now() - kStep;
}

const GameObject* copyOf(const Volcano& v, const std::string& templateName) {
    for (GameObject* o : v.t.world->sceneObjects())
        if (o->name() == templateName) return o;
    return nullptr;
}

} // namespace

TEST(VolcanoBlast, TheChainRunsOnItsTimelineAndTheResetArmsASecondCycle) {
    Volcano v;
    v.setUp();
    EXPECT_FLOAT_EQ(v.rig->safeDistance, 10.f);
    double t = trigger(v);
    EXPECT_FALSE(v.vc->OnceEX);
    EXPECT_EQ(v.count("T.ShockWave"), 1);

    v.runFor(t + 0.17 - v.now());
    EXPECT_FLOAT_EQ(v.rig->safeDistance, 10.f);
    EXPECT_TRUE(v.vc->SF);
    v.runFor(0.04);
    // The blast: the viewer backs off, the lava blast faces the viewer across the ground, the flare fades.
    EXPECT_FLOAT_EQ(v.rig->safeDistance, 4.8f);
    const GameObject* blast = copyOf(v, "T.LAVALFINAL");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), Vec3(0.f, 1.5f, 0.f));
    Vec3 f = blast->transform().forward();
    EXPECT_NEAR(f.x, 13.f / std::sqrt(13.f * 13.f + 10.f * 10.f), 1e-4f);
    EXPECT_NEAR(f.y, 0.f, 1e-5f);
    EXPECT_FALSE(v.vc->SF);
    EXPECT_TRUE(v.vc->Fade);
    EXPECT_FLOAT_EQ(v.vc->fadeSpeed, 0.8f);

    // Pressure raised past 695 again before the reset: the reset still drops it, and no second blast fires.
    v.vc->Delayer = 800.f;
    v.runFor(t + 2.17 - v.now());
    EXPECT_TRUE(v.video->activeSelf());
    v.runFor(0.04);
    EXPECT_FALSE(v.video->activeSelf());

    v.runFor(t + 8.17 - v.now());
    EXPECT_FLOAT_EQ(v.vc->Delayer, 800.f);
    EXPECT_FLOAT_EQ(v.rig->safeDistance, 4.8f);
    EXPECT_FALSE(v.vc->OnceEX);
    v.runFor(0.04);
    EXPECT_FLOAT_EQ(v.vc->Delayer, -60.f);
    EXPECT_TRUE(v.vc->OnceEX && v.vc->OncePool && v.vc->SF);
    EXPECT_FALSE(v.vc->Fade);
    EXPECT_FLOAT_EQ(v.vc->fadeSpeed, 2.f);
    EXPECT_FLOAT_EQ(v.rig->safeDistance, 5.4f);
    EXPECT_EQ(v.count("T.ShockWave"), 1);

    v.runFor(t + 13.67 - v.now());
    EXPECT_EQ(v.count("T.PyroMain"), 0);
    EXPECT_FALSE(v.video->activeSelf());
    v.runFor(0.04);
    ASSERT_EQ(v.count("T.PyroMain"), 1);
    EXPECT_EQ(copyOf(v, "T.PyroMain")->transform().position(), Vec3(0.f, 1.2f, -1.f));
    EXPECT_TRUE(v.video->activeSelf());
    EXPECT_TRUE(v.vc->isCallPending("ResetPyro"));

    // The next cycle blasts again and the viewer keeps the blast and reset distances.
    double t2 = trigger(v);
    EXPECT_EQ(v.count("T.ShockWave"), 2);
    v.runFor(t2 + 0.21 - v.now());
    EXPECT_FLOAT_EQ(v.rig->safeDistance, 4.8f);
    EXPECT_EQ(v.count("T.LAVALFINAL"), 2);
    v.runFor(8.0);
    EXPECT_FLOAT_EQ(v.rig->safeDistance, 5.4f);
    EXPECT_FLOAT_EQ(v.vc->Delayer, -60.f);
    EXPECT_EQ(v.warnings(""), 0);
}

TEST(VolcanoBlast, TheResetFloorsThePressureAndRespawnsThePoolAtTheNextStep) {
    Volcano v;
    v.setUp();
    v.script({0});
    v.eruptTo(-20.f); // the cycle's pool
    v.holdSteps();
    trigger(v);
    v.runFor(8.3);
    ASSERT_FLOAT_EQ(v.vc->Delayer, -60.f);
    v.vc->MINt = 40.f, v.vc->MAXt = 50.f;
    v.vc->timer = 100.f;
    v.steps(1);
    EXPECT_FLOAT_EQ(v.vc->Delayer, -20.f);
    EXPECT_EQ(v.count("T.LavaFlowPool1"), 2);
}

TEST(VolcanoBlast, TheAftermathRunsSixteenRowsOfDebrisAndSmoke) {
    Volcano v;
    v.setUp();
    v.vc->setEnabled(false);
    v.vc->Out->setRotation(plat::quatFromEuler({-90.f, 0.f, 0.f}));
    // Every wait its longest (39 s in all); only the 1-in-2 tests pass.
    v.script({1000});
    v.mark();
    v.vc->Splatters();
    v.runFor(23.9);
    std::vector<std::string> early = {"LevelAfteExp@Outfar",  "LevelAfteExp@Out",    "LevelAfteExp@Outfar",
                                      "LevelAfteExp@Outfar",  "LevelAfteExp@Out",    "LevelAfteExp@Out",
                                      "LevelAfteExp2@Outfar", "LevelAfteExp2@Outfar"};
    // The reset and the pyroclastic flow come in between; keep only the aftermath's copies.
    auto aftermath = [&] {
        std::vector<std::string> out;
        for (auto& s : v.spawned())
            if (s.rfind("LevelAfteExp", 0) == 0) out.push_back(s);
        return out;
    };
    EXPECT_EQ(aftermath(), early);
    v.runFor(0.2);
    early.push_back("LevelAfteExp2@Out");
    EXPECT_EQ(aftermath(), early);
    // Rows 10 and 11 take the far point's position with the near point's rotation.
    int turned = 0;
    for (GameObject* o : v.t.world->sceneObjects())
        if (o->name() == "T.LevelAfteExp2" && o->transform().position() == Vec3(0.f, 3.f, 0.f))
            turned += std::abs(glm::dot(o->transform().rotation(), v.vc->Out->rotation())) > 0.9999f;
    EXPECT_EQ(turned, 2);

    int huge = v.particles("PSblackHuge");
    v.runFor(39.0 - 24.1 - 0.1);
    int beforeLast = v.particles("PSblackHuge");
    v.runFor(0.2);
    EXPECT_GT(beforeLast, huge);                           // rows 13 and 14
    EXPECT_EQ(v.particles("PSblackHuge"), beforeLast + 1); // the last row: its 1-in-5 test fails, then one more
}

TEST(VolcanoBlast, AViewerWithoutItsRigIsSkippedAndTheResetStillRuns) {
    Volcano v;
    v.t.world->destroy(v.rig);
    v.setUp();
    trigger(v);
    v.runFor(8.3);
    EXPECT_FLOAT_EQ(v.vc->Delayer, -60.f);
    EXPECT_TRUE(v.vc->OnceEX);
    EXPECT_EQ(v.warnings("no AvoidanceBehavior"), 1);
}

TEST(VolcanoBlast, AViewerStraightAboveTheBlastLeavesTheTemplatesRotation) {
    for (bool noViewer : {false, true}) {
        Volcano v;
        v.setUp();
        GameObject* tmpl = v.vc->LAVALFINAL[0].get();
        Quat own = plat::quatFromEuler({0.f, 30.f, 0.f});
        tmpl->transform().setRotation(own);
        v.viewer->transform().setPosition({0.f, 9.f, 0.f});
        if (noViewer) v.vc->Player = nullptr;
        trigger(v);
        v.runFor(0.3);
        const GameObject* blast = copyOf(v, "T.LAVALFINAL");
        ASSERT_NE(blast, nullptr);
        EXPECT_GT(std::abs(glm::dot(blast->transform().rotation(), own)), 0.9999f) << noViewer;
    }
}

TEST(VolcanoBlast, FinaldelayFiresThreeHighFountains) {
    Volcano v;
    v.setUp();
    v.holdSteps();
    v.script({0});
    v.mark();
    v.vc->Finaldelay();
    v.runFor(0.48);
    EXPECT_TRUE(v.spawned().empty());
    v.runFor(0.1);
    EXPECT_EQ(v.spawned().size(), 3u); // the later waits draw 0
    EXPECT_EQ(v.spawned(), (std::vector<std::string>{"LEVEL9@Outfar", "LEVEL7@Outfar", "LEVEL4@Outfar"}));
    EXPECT_TRUE(v.vc->Fade);
}
