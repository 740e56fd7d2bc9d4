// The bow's iceberg hit: run ends per scene, the impact's delayed work and destroy times, the push and yaw,
// the one-shot flag, and the collider switch-off that any armed collision schedules.
#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "liner/ICEhit.h"
#include "liner/SINKcontrol.h"
#include "liner/UserControl.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using plat::GameObject;

namespace {

// The tests build a small world from a text scene, hand the bow made-up contacts and step time in
// fixed frames, then check what has changed. The Bow fixture carries this: load finds the objects,
// collide starts the hit, and runUntil moves the clock on from a time noted before it. A frame is
// 0.02 s, 50 to the game second, so a check 0.05 s either side of an event leaves about two frames
// of room.
constexpr double kFrame = 0.02;

// The liner's body with the bow collider, the side points, the coordinator, the power marker, an iceberg with
// a body, a small "ICED" floe, and the two run-end panels. The iceberg sits 1.5 above the bow (its offset in
// the bow's frame) and nearer the right side point.
const char* kScene = R"json({"objects": [
  {"name": "SINK.point.POWER.OUT"},
  {"name": "HullNorvess.Front.Deck.Ice"},
  {"name": "Rcam.POS1", "position": [1, 0, 2.5]},
  {"name": "Rcam.POS2", "position": [-1, 0, 2.5]},
  {"name": "Norvessa3", "components": [{"type": "SINKcontrol"}]},
  {"name": "IceDetect", "id": "detect"},
  {"name": "NORVESSA.MAIN.CONTROL", "id": "ship", "components": [{"type": "Rigidbody"}, {"type": "UserControl"}],
   "children": [
     {"name": "HullNorvess.Front.Collider", "tag": "Fcollider", "position": [0, 0, 2], "components": [
       {"type": "BoxCollider"},
       {"type": "ICEhit", "fields": {"ICEdetect": "detect", "SHIP": "ship"}}]}]},
  {"name": "Berg", "tag": "ICE", "position": [0.3, 1.5, 2.5], "components": [
    {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"}, {"type": "ICEbreak"}]},
  {"name": "Floe", "tag": "ICED", "position": [-3, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "CANVAS.................... (SCORE)", "components": [{"type": "Probe", "fields": {"HideObjectOnCreate": true}}]},
  {"name": "MISSION FAILED"},
  {"name": "Mission", "components": [{"type": "MenuNorvessa"}]},
  {"name": "Buoy"}
]})json";

// The pointers are raw, so a test that runs past an object's end must hold it in a plat::Ref
// instead; the bow itself goes 14 s after an iceberg hit.
struct Bow {
    test::GameWorld t;
    GameObject* bow = nullptr;
    ICEhit* hit = nullptr;
    GameObject* berg = nullptr;
    GameObject* floe = nullptr;
    GameObject* ship = nullptr;
    SINKcontrol* sink = nullptr;

    explicit Bow(const std::string& scene = "NorvessaSINK", bool withScene = true) {
        if (withScene) load(kScene, scene);
    }
    // Reports a load error, but a name missing from the scene just leaves its pointer null. The
    // closing frame lets the components run once before a test reads them or collides.
    void load(const std::string& json, const std::string& scene) {
        std::string err;
        EXPECT_TRUE(t.loadText(json, &err, scene)) << err;
        bow = t.world->find(names::kHullFrontCollider);
        hit = bow ? bow->getComponent<ICEhit>() : nullptr;
        berg = t.world->find("Berg");
        floe = t.world->find("Floe");
        ship = t.world->find(names::kNorvessaMainControl);
        GameObject* root = t.world->find(names::kNorvessa3);
        sink = root ? root->getComponent<SINKcontrol>() : nullptr;
        t.frames(1, kFrame);
    }
    // The contact goes straight to the bow, so nothing has to touch it in the physics. The tag is
    // read at each call: a floe retagged by one hit would arrive as ICE at the next. An object
    // without a collider, such as Buoy, passes a null one.
    void collide(GameObject& other) {
        plat::Contact c;
        c.object = &other;
        c.tag = other.tag();
        c.collider = other.getComponent<plat::Collider>();
        t.world->deliverContact(*bow, plat::ContactEvent::CollisionEnter, c);
    }
    double now() const { return t.world->time().time(); }
    /// Runs frames until `seconds` of game time have passed since `from`.
    void runUntil(double from, double seconds) {
        // Game time stands still at time scale 0 (the return to the menu), so stop there too.
        while (now() < from + seconds - 1e-9 && t.world->time().timeScale() > 0.f) t.frames(1, kFrame);
    }
    // Brings the heading into the range -180 to 180, so that a small turn to the left reads as
    // negative: 358 becomes -2, not a large turn to the right.
    float yaw() const {
        float y = ship->transform().eulerAngles().y;
        return y > 180.f ? y - 360.f : y;
    }
};

} // namespace

TEST(ICEhit, SetUpFindsItsObjectsAndReadsTheScene) {
    Bow b("NorvessaICE2pack");
    ASSERT_NE(b.hit, nullptr);
    EXPECT_TRUE(b.hit->Once);
    EXPECT_TRUE(b.hit->PACKICElevel);
    EXPECT_FALSE(b.hit->ICEchallangelevel);
    EXPECT_EQ(b.hit->userControl.get(), b.ship->getComponent<UserControl>());
    EXPECT_EQ(b.hit->SINKcontrol.get(), b.t.world->find(names::kNorvessa3));
    EXPECT_NE(b.hit->ScoreCanvas.get(), nullptr);
    EXPECT_FALSE(b.hit->DeckCollider->activeSelf());
    EXPECT_FALSE(b.hit->ICEdetect->activeSelf());
    EXPECT_EQ(b.hit->RIGHTPOS->gameObject().name(), "Rcam.POS1");
    EXPECT_EQ(b.hit->LEFTPOS->gameObject().name(), "Rcam.POS2");
}

// What a hit in one scene must lead to. With both flags false neither panel shows and time keeps
// its normal speed.
struct RunEndCase {
    const char* scene;
    bool scoreScreen;
    bool missionFailed;
};

class ICEhitRunEnd : public ::testing::TestWithParam<RunEndCase> {};

// The score screen is due 1.5 s after the hit and the failure panel 2.5 s after it; each is
// checked just before and just after its time.
TEST_P(ICEhitRunEnd, EndsTheChallengeRunsAtTheirTimes) {
    const auto& c = GetParam();
    Bow b(c.scene);
    GameObject* canvas = b.hit->ScoreCanvas.get();
    GameObject* failed = b.t.world->find("MISSION FAILED"); // hidden by the mission controller; search all
    for (GameObject* o : b.t.world->sceneObjects())
        if (o->name() == "MISSION FAILED") failed = o;
    ASSERT_NE(failed, nullptr);
    const double t0 = b.now();
    b.collide(*b.berg);
    EXPECT_TRUE(b.sink->Sinking);

    b.runUntil(t0, 1.45);
    EXPECT_FALSE(canvas->activeSelf());
    b.runUntil(t0, 1.55);
    EXPECT_EQ(canvas->activeSelf(), c.scoreScreen);
    EXPECT_EQ(b.t.world->settings().getInt(keys::RunCompleted), c.scoreScreen ? 1 : 0);
    // The score case ends here: time now runs at a hundredth, and the pending menu return would
    // stop it at about 2.5 s, before the last check's 2.55 s.
    if (c.scoreScreen) {
        EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), 0.01f);
        EXPECT_TRUE(b.hit->isCallPending("GoToMenu"));
        return;
    }
    b.runUntil(t0, 2.45);
    EXPECT_FALSE(failed->activeSelf());
    b.runUntil(t0, 2.55);
    EXPECT_EQ(failed->activeSelf(), c.missionFailed);
    EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), c.missionFailed ? 0.01f : 1.f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ICEhitRunEnd,
                         ::testing::Values(RunEndCase{"NorvessaICE2pack", true, false},
                                           RunEndCase{"NorvessaICE1", false, true},
                                           RunEndCase{"NorvessaSINK", false, false}),
                         [](const auto& c) { return std::string(c.param.scene); });

TEST(ICEhit, ScoreScreenReturnsToTheMenuOneGameSecondLater) {
    Bow b("NorvessaICE2pack");
    b.hit->ScoreScreen();
    const double t0 = b.now();
    // At time scale 0.01 a 0.02 s frame adds 0.0002 s of game time, so this wait takes about 4950
    // frames.
    b.runUntil(t0, 0.99);
    EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), 0.01f);
    b.runUntil(t0, 1.01);
    EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), 0.f);
    // The clock stands where the return to the menu stopped it, at 1.0 s, though 1.01 s was asked
    // for.
    EXPECT_NEAR(b.now(), t0 + 1.0, 0.001);
}

// A missing canvas must not lose the result: the run is still stored as completed, and only the
// slowdown differs, 0.5 instead of 0.01.
TEST(ICEhit, ScoreScreenWithoutCanvasWarnsAndSlowsToHalf) {
    Bow b("NorvessaICE2pack");
    b.hit->ScoreCanvas = nullptr;
    b.hit->ScoreScreen();
    EXPECT_TRUE(b.t.log.contains("ScoreCanvas not found!!!!!!!!!!!!"));
    EXPECT_FLOAT_EQ(b.t.world->time().timeScale(), 0.5f);
    EXPECT_EQ(b.t.world->settings().getInt(keys::RunCompleted), 1);
}

TEST(ICEhit, ImpactShowsAndDestroysAtItsTimes) {
    Bow b;
    // These references turn false once their objects are destroyed, which is what the later checks
    // read; raw pointers would dangle.
    plat::Ref<GameObject> detect = b.hit->ICEdetect;
    plat::Ref<GameObject> deck = b.hit->DeckCollider;
    plat::Ref<GameObject> bow = b.bow;
    GameObject* marker = b.t.world->find(names::kSinkPowerOut);
    // Hidden first, so that seeing it active later shows that the flicker ran.
    marker->setActive(false);
    const double t0 = b.now();
    b.collide(*b.berg);
    EXPECT_FALSE(b.bow->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_TRUE(deck->activeSelf());
    EXPECT_TRUE(detect->activeSelf());
    EXPECT_TRUE(b.t.log.contains("MOVE SIDEWAYS CALLED 1"));

    b.runUntil(t0, 0.45);
    EXPECT_FALSE(marker->activeSelf());
    b.runUntil(t0, 2.05); // the power flicker comes 0.5 to 2 s after the hit
    EXPECT_TRUE(marker->activeSelf());

    b.runUntil(t0, 13.9);
    EXPECT_TRUE(bow);
    b.runUntil(t0, 14.05);
    EXPECT_FALSE(bow);
    // The deck collider goes 53 s after the flicker, the detector 55 s after the hit.
    b.runUntil(t0, 53.45);
    // The flicker's 0.5 to 2 s put the deck collider's end between 53.5 and 55 s: it must still be
    // there at 53.45 s and be gone by 55.05 s, whatever the draw.
    EXPECT_TRUE(deck);
    EXPECT_TRUE(detect);
    b.runUntil(t0, 54.95);
    EXPECT_TRUE(detect);
    b.runUntil(t0, 55.05);
    EXPECT_FALSE(deck);
    EXPECT_FALSE(detect);
}

// The first hit clears Once, and later contacts then do nothing: no push, no log line, and the
// floe keeps its ICED tag where a first hit would have changed it.
TEST(ICEhit, OnlyTheFirstIceCollisionActs) {
    Bow b;
    b.collide(*b.berg);
    EXPECT_FALSE(b.hit->Once);
    b.t.frames(2, kFrame);
    // The first hit wrote the same messages, so they are cleared to let the checks below see the
    // second and third contacts alone.
    b.t.log.clearRecorded();
    b.collide(*b.berg);
    b.collide(*b.floe);
    EXPECT_FALSE(b.t.log.contains("MOVE SIDEWAYS CALLED 1"));
    EXPECT_FALSE(b.t.log.contains("ICE COLLISION"));
    EXPECT_EQ(b.floe->tag(), "ICED");
}

// A small floe counts as a full impact too: besides the new tag, the sinking starts just as with
// the large iceberg.
TEST(ICEhit, HittingAnIcedFloeRetagsIt) {
    Bow b;
    b.collide(*b.floe);
    EXPECT_EQ(b.floe->tag(), "ICE");
    EXPECT_TRUE(b.sink->Sinking);
}

TEST(ICEhit, AnArmedCollisionOfAnyKindSwitchesTheIceOffTenSecondsLater) {
    Bow b;
    GameObject* buoy = b.t.world->find("Buoy");
    const double t0 = b.now();
    b.collide(*buoy);
    EXPECT_TRUE(b.hit->Once); // not an impact
    EXPECT_FALSE(b.sink->Sinking);
    // One entry each, for the scene's single ICE object and its single ICED one.
    ASSERT_EQ(b.hit->ALLBERGS.size(), 1u);
    ASSERT_EQ(b.hit->ALLBERGSsmall.size(), 1u);
    b.runUntil(t0, 9.95);
    EXPECT_TRUE(b.berg->getComponent<plat::Collider>()->enabled());
    b.runUntil(t0, 10.05);
    EXPECT_TRUE(b.t.log.contains("DISABLE ICE COLLIDERS !!!!!!!!!!!!!!!!!!!"));
    EXPECT_FALSE(b.berg->getComponent<plat::Collider>()->enabled());
    EXPECT_FALSE(b.floe->getComponent<plat::Collider>()->enabled());
    // The bow's own collider stays on, unlike after an iceberg hit, which switches it off at once.
    EXPECT_TRUE(b.bow->getComponent<plat::BoxCollider>()->enabled());
}

TEST(ICEhit, PushMovesTheIcebergOutwardAndYawsTheLinerForTenSeconds) {
    Bow b;
    b.ship->getComponent<UserControl>()->S = -300.f; // ahead: the forward push is at its cap
    const plat::Vec3 start = b.berg->transform().position();
    const double t0 = b.now();
    b.collide(*b.berg);
    // The distances run from the iceberg at (0.3, 1.5, 2.5) to the side points at x = 1 and x =
    // -1: the root of 0.7² + 1.5² is 1.66, and of 1.3² + 1.5² it is 1.98. Right is nearer, so the
    // push goes right.
    EXPECT_TRUE(b.t.log.contains("ICE COLLISION: Moving RIGHT | Current Offset: 1.50 | HIT CENTER Offset: 1.50 | "
                                 "RightDist: 1.66 LeftDist: 1.98"));
    EXPECT_TRUE(b.t.log.contains("Z FORCE APPLIED  600"));

    // a = 1.5 throughout (the push is horizontal), so every outward step is the same.
    const float K = 0.05f - 0.05f * 1.5f / 38.f;
    // Yaw per frame in degrees. K is about 0.0480, and divided by 6.075 it gives 0.0079; the
    // forward push at its cap adds 0.0031, so Y is about 0.0110.
    const float Y = K / (1.5f / 20.f + 6.f) + 50.f / 800.f / 20.f;
    b.runUntil(t0, 7.4);
    // 7.4 s are 370 frames, and the step taken at the hit itself makes 371, for a yaw of about
    // 4.09 degrees. The margin of 1.5 steps allows for one frame more or less.
    const int outwardFrames = static_cast<int>(std::lround(7.4 / kFrame)) + 1;
    EXPECT_NEAR(b.yaw(), outwardFrames * Y, 1.5f * Y); // positive: the right side point is nearer
    b.runUntil(t0, 10.5);
    // The full outward turn: 7.5 s at 50 frames a second are 375 steps, about 4.14 degrees. The
    // liner then swings back a little, so the final yaw lies between about 3.95 and 4.03.
    const float F = 375.f * Y;
    EXPECT_GT(b.yaw(), 0.955f * F);
    EXPECT_LT(b.yaw(), 0.975f * F); // gives back just under 4 %

    const plat::Vec3 end = b.berg->transform().position();
    EXPECT_FLOAT_EQ(end.y, start.y);
    EXPECT_GT(end.z, start.z + 0.2f); // pushed away from the bow
    EXPECT_GT(end.x, start.x);        // and toward the right side
    b.runUntil(t0, 12.0);
    EXPECT_EQ(b.berg->transform().position(), end); // the sequence has ended
}

TEST(ICEhit, NoShipControllerMeansNoForwardPush) {
    Bow b;
    b.hit->userControl = nullptr;
    const double t0 = b.now();
    b.collide(*b.berg);
    EXPECT_FALSE(b.t.log.contains("Z FORCE APPLIED"));
    const float K = 0.05f - 0.05f * 1.5f / 38.f;
    const float Y = K / (1.5f / 20.f + 6.f);
    b.runUntil(t0, 5.0);
    EXPECT_NEAR(b.yaw(), 251 * Y, 1.5f * Y);
}

// A NaN or infinite position would spread to whatever is computed from it, so both the iceberg and
// the heading must stay finite, and the iceberg must end within 10 units of its start.
TEST(ICEhit, IcebergLevelWithTheBowStaysFinite) {
    Bow b;
    plat::Vec3 p = b.berg->transform().position();
    b.berg->transform().setPosition({p.x, 0.f, p.z}); // offset 0: the sideways speed has no bound
    const double t0 = b.now();
    b.collide(*b.berg);
    b.runUntil(t0, 10.5);
    const plat::Vec3 end = b.berg->transform().position();
    EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z));
    EXPECT_LT(plat::distance(end, p), 10.f);
    EXPECT_TRUE(std::isfinite(b.yaw()));
}

// The yaw goes with the push: when there is no body to move, the liner does not turn either.
TEST(ICEhit, IcebergWithoutBodyStaysAndTheLinerKeepsItsHeading) {
    Bow b;
    b.t.world->destroy(b.berg->getComponent<plat::Rigidbody>());
    b.t.frames(1, kFrame);
    const plat::Vec3 start = b.berg->transform().position();
    const double t0 = b.now();
    b.collide(*b.berg);
    b.runUntil(t0, 10.5);
    EXPECT_EQ(b.berg->transform().position(), start);
    EXPECT_FLOAT_EQ(b.yaw(), 0.f);
}

// With CathSetting on, the hit component takes neither the coordinator nor the deck collider, so a
// hit starts no sinking and leaves the bow's collider on. The push and the bow's removal after 14
// s remain.
TEST(ICEhit, RescueShipCopyOnlyBreaksAndPushes) {
    Bow b("NorvessaSINK", false);
    std::string scene = kScene;
    // Inserts the field in front of "ICEdetect" without replacing any text. The search is
    // case-sensitive, so it passes over the object named "IceDetect".
    scene.replace(scene.find("\"ICEdetect\""), 0, "\"CathSetting\": true, ");
    b.load(scene, "NorvessaSINK");
    EXPECT_EQ(b.hit->SINKcontrol.get(), nullptr);
    EXPECT_EQ(b.hit->DeckCollider.get(), nullptr);
    plat::Ref<GameObject> bow = b.bow;
    const double t0 = b.now();
    b.collide(*b.berg);
    EXPECT_FALSE(b.sink->Sinking);
    EXPECT_TRUE(b.bow->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_TRUE(b.t.log.contains("ICE COLLISION: Moving RIGHT"));
    b.runUntil(t0, 14.05);
    EXPECT_FALSE(bow);
}
