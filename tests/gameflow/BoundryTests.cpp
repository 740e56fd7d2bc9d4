// The run ends outside the menu controller: the play-area boundary, the end-of-run trigger and the score
// panel's content switch.
#include "gameflow/Boundry.h"
#include "gameflow/MenuEnd.h"
#include "gameflow/SCOREsettings.h"
#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "liner/ICEhit.h"
#include "liner/SINKcontrol.h"
#include "platform/GameObject.h"
#include "platform/SceneLibrary.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using plat::GameObject;

namespace {

// Fifty of these frames make one second at time scale 1. At scale 0.01 each frame advances the
// game clock by only 0.0002 s, so one game second takes 5000 frames.
constexpr double kFrame = 0.02;

/// The game scene `scene` holding what the boundary looks for; the menu is an empty scene of its own.
struct Bounded {
    test::GameWorld t;
    GameObject* root = nullptr;
    SINKcontrol* sink = nullptr;
    ICEhit* bow = nullptr;
    GameObject* canvas = nullptr;
    Boundry* boundary = nullptr;

    // The two flags leave out the liner root or the score canvas, so a test can run the boundary
    // with a piece missing. The menu scene is written to the temporary directory before the
    // library is created over it, which is what lets a load of "MenuMain" succeed.
    Bounded(const std::string& scene, bool packIce, bool withCanvas = true, bool withRoot = true) {
        EXPECT_TRUE(t.loadText(R"({"objects": []})", nullptr, scene));
        std::ofstream(t.tempDir() + "/MenuMain.json") << R"({"objects": []})";
        t.world->setSceneLibrary(std::make_unique<plat::SceneLibrary>(t.tempDir()));
        plat::World& w = *t.world;
        if (withRoot) {
            root = &w.createObject(names::kNorvessa3);
            sink = &root->addComponent<SINKcontrol>();
        }
        GameObject& front = w.createObject(names::kHullFrontCollider);
        bow = &front.addComponent<ICEhit>();
        bow->PACKICElevel = packIce;
        if (withCanvas) canvas = &w.createObject(names::kScoreCanvas);
        boundary = &w.createObject("Boundary").addComponent<Boundry>();
        // The canvas stays active until the boundary has been added, because World::find returns
        // active objects only. Hiding it here, before the first frame, gives the tests a hidden
        // canvas whose later activation marks the score screen.
        if (canvas) canvas->setActive(false);
        t.frames(1, kFrame);
    }
    // Each call makes a new object and hands the contact straight to the boundary, without any
    // physics. The handler runs inside deliverContact, so tests can read the log, Once and Sinking
    // right after the call with no frame in between.
    void collide(const char* name, const char* tag) {
        GameObject& o = t.world->createObject(name);
        o.setTag(tag);
        plat::Contact c;
        c.object = &o;
        c.tag = o.tag();
        t.world->deliverContact(boundary->gameObject(), plat::ContactEvent::CollisionEnter, c);
    }
    // Steps until the game clock, not a frame count, has advanced by the given amount, so a change
    // of time scale on the way is followed. In run(2.6) with a freeze to 0.01 at 2.5 s, the last
    // 0.1 s takes about 500 frames. The frame cap ends the loop if the clock stops altogether, and
    // the 1e-9 keeps rounding from costing an extra frame.
    void run(double gameSeconds) {
        const double end = t.world->time().time() + gameSeconds;
        for (int i = 0; i < 200000 && t.world->time().time() < end - 1e-9; ++i) t.frames(1, kFrame);
    }
};

} // namespace

// The tagged berg comes first and clears Once without starting the sinking. The untagged hull that
// follows is still logged, so logging does not depend on Once, but it finds the boundary disarmed:
// Sinking stays false and no score screen appears.
TEST(Boundry, AnyFirstCollisionDisarmsOnlyAnUntaggedOneSinks) {
    Bounded b("NorvessaICE2pack", true);
    b.collide("Berg", "ICE");
    EXPECT_TRUE(b.t.log.contains("Collided with Berg"));
    EXPECT_FALSE(b.boundary->Once);
    b.collide("Hull", "Untagged");
    EXPECT_TRUE(b.t.log.contains("Collided with Hull"));
    EXPECT_FALSE(b.sink->Sinking);
    b.run(5);
    EXPECT_FALSE(b.canvas->activeSelf());
}

TEST(Boundry, OutsideTheIceFieldItOnlyStartsTheSinking) {
    for (const char* scene : {"NorvessaSINK", "NorvessaICE1"}) {
        Bounded b(scene, false);
        b.collide("Hull", "Untagged");
        EXPECT_TRUE(b.sink->Sinking) << scene;
        // Five seconds is twice the delay after which the ice field shows its score screen, so a
        // canvas that is still hidden here was never scheduled rather than merely late.
        b.run(5);
        EXPECT_FALSE(b.canvas->activeSelf()) << scene;
        EXPECT_EQ(b.t.world->activeSceneName(), scene);
    }
}

TEST(Boundry, InTheIceFieldTheScoreScreenAndTheMenuFollow) {
    Bounded b("NorvessaICE2pack", true);
    // Stored as 0 first, so that the 1 read below can only come from this run.
    b.t.world->settings().setInt(keys::RunCompleted, 0);
    b.collide("Hull", "Untagged");
    EXPECT_TRUE(b.sink->Sinking);
    b.run(2.4);
    EXPECT_FALSE(b.canvas->activeSelf());
    // At most ten frames, or 0.2 s, follow the 2.4 s already run. Together with the check above,
    // this pins the score screen to between 2.4 and 2.6 s after the collision.
    for (int i = 0; i < 10 && !b.canvas->activeSelf(); ++i) b.t.frames(1, kFrame);
    EXPECT_TRUE(b.canvas->activeSelf());
    EXPECT_EQ(b.t.world->settings().getInt(keys::RunCompleted), 1);
    EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), 0.01f);
    // One game second is a hundred real ones at this scale.
    b.t.frames(4900, kFrame);
    EXPECT_EQ(b.t.world->activeSceneName(), "NorvessaICE2pack");
    // The 4900 frames before this make 4900 * 0.02 * 0.01 = 0.98 game seconds, so the menu must
    // not be there yet. These 200 bring the total to 1.02, just past the one-second wait.
    b.t.frames(200, kFrame);
    EXPECT_EQ(b.t.world->activeSceneName(), "MenuMain");
    // The menu scene is empty and a scene load keeps the time scale, as the panel button test
    // shows with its 0.01, so this zero is set by the end of the run itself.
    EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), 0.f);
}

TEST(Boundry, MissingPiecesAreSkipped) {
    Bounded b("NorvessaICE2pack", true, false, false);
    b.collide("Hull", "Untagged");
    EXPECT_TRUE(b.t.log.contains("Boundry: \"Norvessa3\" with its SINKcontrol not found"));
    // Long enough to cross the 2.5 s delay. The freeze then slows the rest of the wait a
    // hundredfold, which run() absorbs by stepping more frames.
    b.run(2.6);
    // No score canvas: the run is still marked and frozen, and the menu still follows.
    EXPECT_EQ(b.t.world->settings().getInt(keys::RunCompleted), 1);
    EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), 0.01f);

    Bounded gone("NorvessaICE2pack", true);
    // The bow goes only after the boundary has had its first frame, so this covers a component
    // lost during the run rather than one absent from the start. The fixture's raw bow pointer
    // must not be used after this line.
    gone.t.world->destroy(&gone.bow->gameObject());
    gone.t.frames(1, kFrame);
    gone.collide("Hull", "Untagged");
    gone.run(3);
    EXPECT_FALSE(gone.canvas->activeSelf()); // no iceberg-hit component, no score screen
}

namespace {

struct Trigger {
    test::GameWorld t;
    MenuEnd* end = nullptr;
    explicit Trigger(std::unique_ptr<plat::Random> random) {
        EXPECT_TRUE(t.loadText(R"({"objects": []})", nullptr, "NorvessaSINK"));
        std::ofstream(t.tempDir() + "/MenuMain.json") << R"({"objects": []})";
        t.world->setSceneLibrary(std::make_unique<plat::SceneLibrary>(t.tempDir()));
        // The random source is installed before MenuEnd is added, so whenever the component draws
        // its delay it draws from this one. A scripted source holding 8 therefore gives an
        // eight-second wait.
        t.world->setRandom(std::move(random));
        end = &t.world->createObject("END OF RUN").addComponent<MenuEnd>();
        t.frames(1, kFrame);
    }
    // The tag also serves as the object's name. As with the boundary, the contact is delivered
    // directly and handled before the call returns.
    void touch(const char* tag) {
        GameObject& o = t.world->createObject(tag);
        o.setTag(tag);
        plat::Contact c;
        c.object = &o;
        c.tag = tag;
        t.world->deliverContact(end->gameObject(), plat::ContactEvent::TriggerEnter, c);
    }
    /// Game seconds until "MenuMain" is the scene (or -1).
    double secondsToMenu() {
        const double start = t.world->time().time();
        // A thousand frames are 20 game seconds, well beyond the longest delay of 11. The clock
        // runs on across the scene load, so the difference from the start is valid even when read
        // in the new scene.
        for (int i = 0; i < 1000; ++i) {
            t.frames(1, kFrame);
            if (t.world->activeSceneName() == "MenuMain") return t.world->time().time() - start;
        }
        // A negative result fails the lower bounds and the nearness checks in the tests, so a menu
        // that never loads cannot pass as a quick one.
        return -1;
    }
};

} // namespace

TEST(MenuEnd, OtherTagsLeaveItArmed) {
    Trigger tr(std::make_unique<test::ScriptedRandom>(std::vector<double>{8}));
    tr.touch("MAN");
    EXPECT_TRUE(tr.end->Once);
    EXPECT_TRUE(tr.end->gameObject().activeSelf());
    tr.touch("OceanSurface");
    EXPECT_FALSE(tr.end->Once);
    EXPECT_FALSE(tr.end->gameObject().activeSelf()); // gone at once; its call still runs
    EXPECT_NEAR(tr.secondsToMenu(), 8.0, 0.05);
}

// Each seed gets a fresh world and trigger, since one touch uses the trigger up. The 0.05 s of
// slack covers the frame granularity: the menu is noticed only at the end of a 0.02 s frame.
TEST(MenuEnd, TheDetectorLoadsTheMenuSixToElevenSecondsLater) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Trigger tr(std::make_unique<plat::Random>(seed));
        tr.touch("Detector");
        const double s = tr.secondsToMenu();
        EXPECT_GE(s, 6.0 - 1e-6) << seed;
        EXPECT_LE(s, 11.0 + 0.05) << seed;
        EXPECT_NEAR(s, std::round(s), 0.05) << seed; // whole seconds
    }
}

struct ScoreBoxCase {
    const char* scene;
    int shown; // 0 iceberg, 1 ice field, 2 mines, -1 none
};

class ScoreBoxes : public ::testing::TestWithParam<ScoreBoxCase> {};

TEST_P(ScoreBoxes, ShowTheBoxOfTheScene) {
    test::GameWorld t;
    ASSERT_TRUE(t.loadText(R"({"objects": []})", nullptr, GetParam().scene));
    GameObject* boxes[] = {&t.world->createObject("ICE box"), &t.world->createObject("PACK box"),
                           &t.world->createObject("MINE box")};
    GameObject& panel = t.world->createObject("SCORE PANEL");
    // The panel is inactive while its boxes are assigned, so the component's start-up runs at
    // setActive(true) with all three references in place.
    panel.setActive(false);
    auto& sc = panel.addComponent<SCOREsettings>();
    sc.ICEfieldbox = boxes[0];
    sc.PackICEbox = boxes[1];
    sc.MINEfieldbox = boxes[2];
    panel.setActive(true);
    // The boxes start out active, so the component has to hide the wrong ones, not just show the
    // right one. A case with -1 matches no index and therefore expects all three hidden.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i]->activeSelf(), i == GetParam().shown) << i;
}

// The last scene name begins with the mine scene's full name yet must show no box, so the scenes
// have to be told apart by more than a prefix.
INSTANTIATE_TEST_SUITE_P(Panel, ScoreBoxes,
                         ::testing::Values(ScoreBoxCase{"NorvessaICE1", 0}, ScoreBoxCase{"NorvessaICE2pack", 1},
                                           ScoreBoxCase{"NorvessaICE1fenmarra", 2},
                                           ScoreBoxCase{"NorvessaICE1fenmarra2", -1}));

TEST(SCOREsettings, PanelButtonsLoadAtOnce) {
    test::GameWorld t;
    ASSERT_TRUE(t.loadText(R"({"objects": []})", nullptr, "NorvessaICE1"));
    std::ofstream(t.tempDir() + "/MenuMain.json") << R"({"objects": []})";
    t.world->setSceneLibrary(std::make_unique<plat::SceneLibrary>(t.tempDir()));
    // With the clock this slow, one frame is far too short for any wait in game time, so a button
    // that loads within a single frame cannot be using a delay.
    t.world->time().setTimeScale(0.01f);
    t.world->createObject("SCORE PANEL").addComponent<SCOREsettings>().LoadLevelRELOADsc();
    t.frames(1);
    EXPECT_EQ(t.world->activeSceneName(), "NorvessaICE1");
    t.world->createObject("SCORE PANEL").addComponent<SCOREsettings>().LoadLevelMainMenusc();
    t.frames(1);
    EXPECT_EQ(t.world->activeSceneName(), "MenuMain");
    EXPECT_FLOAT_EQ(t.world->time().timeScale(), 0.01f);
}
