// The volcano scene as shipped: it loads cleanly, the automatic mode builds the pressure over a minute and
// then blasts and resets again and again without piling up objects, and a finger held on the mountain raises it.
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "platform/ScriptedInput.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"
#include "volcano/GooAray.h"
#include "volcano/TouchControl.h"
#include "volcano/TreeControl.h"
#include "volcano/VolcanoControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct VolcanoScene {
    test::GameWorld t;
    // Stays null when the scene fails to load or has no object tagged "Mountain", so tests assert
    // it before use.
    VolcanoControl* vc = nullptr;

    explicit VolcanoScene(const std::string& script) {
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        std::string err;
        auto input = plat::ScriptedInput::fromText(script, "volcano input", err);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function
        // and cannot be used in a constructor. Input that failed to parse is therefore skipped
        // explicitly below.
        EXPECT_TRUE(input) << err;
        if (input) t.world->input().addSource(std::move(input));
        EXPECT_TRUE(t.world->loadScene(std::string(NV_SOURCE_DIR) + "/scenes/MainVolcano.json", &err)) << err;
        if (GameObject* m = t.world->findWithTag("Mountain")) vc = m->getComponent<VolcanoControl>();
    }
    using GameObject = plat::GameObject;
    /// Runs frames at 1/60 s up to `seconds` of run time.
    void runTo(double seconds) {
        while (t.world->time().frameCount() < static_cast<std::int64_t>(seconds * 60.0 + 0.5)) t.frames(1);
    }
    int problems() const {
        int n = 0;
        // Counts everything above plain information, so a mere warning from the scene fails a test
        // that expects 0.
        for (auto& [kind, text] : t.log.recorded()) n += kind != plat::LogKind::Info;
        return n;
    }
};

} // namespace

TEST(VolcanoScene, AutoButtonBuildsThePressureOverAMinute) {
    VolcanoScene s(R"({"events": [{"at": 1, "button": "AutoButton"}]})");
    ASSERT_NE(s.vc, nullptr);
    s.runTo(30);
    EXPECT_TRUE(s.vc->Auto);
    float at30 = s.vc->Delayer;
    // runTo() takes a time since the start and not a span, so this runs 1800 more frames, up to
    // frame 3600.
    s.runTo(60);
    float at60 = s.vc->Delayer;
    EXPECT_GT(at30, 20.f);
    EXPECT_GT(at60, at30 + 40.f);
    EXPECT_GT(s.vc->fillAmount, 0.f);
    EXPECT_EQ(s.problems(), 0);
}

TEST(VolcanoScene, AFingerOnTheMountainRaisesThePressureAndTheSkyDoesNot) {
    // The first hold lasts from second 1 to 2 and the second from 3 to 4. The readings at 0.9, 2.5
    // and 4.2 seconds lie outside both, so each difference contains one whole hold.
    VolcanoScene s(R"({"events": [{"at": 1, "hold": {"at": [640, 100], "seconds": 1}},
                                   {"at": 3, "hold": {"at": [640, 520], "seconds": 1}}]})");
    ASSERT_NE(s.vc, nullptr);
    s.runTo(0.9);
    float start = s.vc->Delayer;
    s.runTo(2.5);
    EXPECT_NEAR(s.vc->Delayer, start, 2 * 1.3f); // at most the releases, which stop at -20
    s.runTo(4.2);
    EXPECT_TRUE(s.t.world->findComponent<TouchControl>()->Doub);
    // One second at 60 frames gives about 27. The limit of 20 leaves 7 for releases, enough for
    // five of 1.3.
    EXPECT_GT(s.vc->Delayer, start + 20.f); // about 0.45 a frame for a second
    EXPECT_EQ(s.problems(), 0);
}

TEST(VolcanoScene, TenMinutesOfAutomaticModeBlastAndResetAtLeastTwiceWithoutPilingUp) {
    VolcanoScene s(R"({"events": [{"at": 1, "button": "AutoButton"}]})");
    ASSERT_NE(s.vc, nullptr);
    s.runTo(60);
    // The baseline is taken after a minute of running, so it includes objects that the eruption
    // has already made.
    std::size_t at60 = s.t.world->sceneObjects().size();
    int blasts = 0, resets = 0;
    // OnceEX going from true to false counts as a blast, and back to true as a reset. `armed`
    // holds its value from the previous frame, so the loop must go frame by frame and update it
    // last.
    bool armed = s.vc->OnceEX;
    while (s.t.world->time().frameCount() < 600 * 60) {
        s.t.frames(1);
        if (armed && !s.vc->OnceEX) ++blasts;
        if (!armed && s.vc->OnceEX) {
            ++resets;
            EXPECT_LT(s.vc->Delayer, 0.f); // the reset drops the pressure
        }
        armed = s.vc->OnceEX;
    }
    EXPECT_GE(blasts, 2);
    EXPECT_GE(resets, 2);
    std::size_t at600 = s.t.world->sceneObjects().size();
    // Some growth is allowed, since the moment of comparison may fall in a busier phase than the
    // baseline.
    EXPECT_LE(at600, 2 * at60) << at60 << " objects at 60 s";
    auto* goo = s.t.world->findComponent<GooAray>();
    ASSERT_NE(goo, nullptr);
    EXPECT_LE(goo->GooSplats.size(), GooAray::kLimit);
    EXPECT_EQ(s.problems(), 0);
}

namespace {

int tagged(const test::GameWorld& t, const char* tag) {
    int n = 0;
    for (plat::GameObject* o : t.world->sceneObjects()) n += o->compareTag(tag);
    return n;
}

bool onlyLive(const GooAray& goo) {
    // A reference that no longer leads to an object tests false. An empty register passes.
    for (const auto& r : goo.GooSplats)
        if (!r) return false;
    return true;
}

} // namespace

TEST(VolcanoScene, TheEruptionThrowsBombsStartsFlowsAndBurnsTrees) {
    VolcanoScene s(R"({"events": [{"at": 1, "button": "AutoButton"}]})");
    ASSERT_NE(s.vc, nullptr);
    int trees = static_cast<int>(s.t.world->findComponents<TreeControl>().size());
    // Makes sure there are trees to burn, so a failure further down is not caused by an empty
    // scene.
    EXPECT_GT(trees, 8);
    s.runTo(120);
    EXPECT_GT(tagged(s.t, "LavaBall") + tagged(s.t, "LKB"), 0);
    EXPECT_GT(tagged(s.t, "Flow"), 0);
    int burning = 0;
    // Looks every ten seconds and stops at the first hit. The first pass runs no frames, as the
    // scene is already at 120.
    for (double t = 120; t <= 300 && !burning; t += 10) {
        s.runTo(t);
        for (TreeControl* tree : s.t.world->findComponents<TreeControl>())
            if (tree->R && !tree->R->isKinematic) ++burning;
    }
    EXPECT_GT(burning, 0);
    EXPECT_EQ(s.problems(), 0);
}

TEST(VolcanoScene, ReloadingTwiceLeavesTheGooRegisterWithLiveSplatsOnly) {
    VolcanoScene s(R"({"events": [{"at": 1, "button": "AutoButton"}]})");
    // Pass 0 uses the scene loaded by the constructor, and passes 1 and 2 reload it in the same
    // world.
    for (int load = 0; load < 3; ++load) {
        if (load > 0) {
            std::string err;
            ASSERT_TRUE(s.t.world->loadScene("MainVolcano", &err)) << err;
            // Looked up again because the load replaces the scene's objects, so `s.vc` must not be
            // used here.
            auto* vc = s.t.world->findWithTag("Mountain")->getComponent<VolcanoControl>();
            // The scripted button press belongs to the first load, so later loads switch the
            // automatic mode on directly.
            vc->AutoOnOff();
            auto* fresh = s.t.world->findComponent<GooAray>();
            ASSERT_NE(fresh, nullptr);
            EXPECT_TRUE(fresh->GooSplats.empty()) << load; // a new load starts it empty
        }
        // Counted from the current time, so each load gets its own 130 seconds.
        double until = s.t.world->time().time() + 130;
        while (s.t.world->time().time() < until) s.t.frames(1);
        auto* goo = s.t.world->findComponent<GooAray>();
        ASSERT_NE(goo, nullptr);
        EXPECT_TRUE(onlyLive(*goo)) << load;
        EXPECT_LE(goo->GooSplats.size(), GooAray::kLimit);
    }
    // The log is shared by the three loads, so a warning from any of them fails here.
    EXPECT_EQ(s.problems(), 0);
}
