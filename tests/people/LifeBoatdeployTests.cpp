// The davit launch of a lifeboat, from the captain's order to the lowering: crew, cover, boarding, davits,
// lowering, the crew's return and removal; the automatic launcher that orders boats away at the sea.
#include "WalkerScene.h"
#include "people/LifeBoatdeploy.h"
#include "people/RopeVerletLine.h"
#include "people/SmartCurvedMover.h"
#include "people/SpawnLifeBoat.h"
#include "people/lifeBoatAutoDeply.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using plat::GameObject;

namespace {

// The tests run one boat through a timed chain: an order goes to LifeBoatdeploy, frames are
// stepped by hand, and each stage is recognised by an animator state, a component switched on or
// off, or an object that is gone. Times count from the order, so no step may run frames before t0
// is read. The clips here have no curves, because only the state name is checked, and the sounds
// are told apart by name in the recorded plays.
const char* kAssets = R"([
    {"name": "LifeBoatdeploy", "type": "animation", "length": 1, "curves": []},
    {"name": "LifeBoat_cover", "type": "animation", "length": 1, "curves": []},
    {"name": "Creak", "type": "sound", "file": "assets/sounds/smoke_whistle.wav"},
    {"name": "Lowered", "type": "sound", "file": "assets/sounds/splash.wav"}])";

// The name doubles as the id, so the Staff and Passengers lists and the walker's own animator
// field can refer to this person. The child carries the MAN tag and the trigger collider that
// boarding later takes away.
std::string person(const std::string& name) {
    return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "components": [
        {"type": "SmartCurvedMover", "fields": {"animator": ")" +
           name + R"(", "moveSpeed": 0.01}}, {"type": "Animator"}],
        "children": [{"name": ")" +
           name + R"(.Man", "tag": "MAN", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]}]})";
}

/// A liner deck with one boat on its davits: two crew, two boarders (and a list entry that is gone).
std::string boat(const std::string& deployFields, bool withLowering = true) {
    // SpawnLifeBoat starts switched off, so the moment it becomes enabled marks the handover from
    // the davit animation.
    std::string lowering = withLowering ? R"(, {"name": "Lowered", "tag": "LifeB", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "SpawnLifeBoat", "enabled": false}]})"
                                        : "";
    // The deployFields text is pasted inside the component's fields object, straight after the
    // last list, so a non-empty value has to begin with a comma. The null between the two boarders
    // stands for an entry that is gone.
    return R"([{"name": "NORVESSA.MAIN.CONTROL", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
        {"name": "Norvessa3", "children": [{"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.05, 0, 0]},
        {"name": "Boat", "tag": "Ldeploy", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "Animator", "fields": {"clips": ["LifeBoatdeploy"]}},
            {"type": "LifeBoatdeploy", "fields": {"Staff": ["Crew1", "Crew2"], "Passengers": ["Board1", null, "Board2"],
             "CoverAni": "cover", "rope1": "rope1", "rope2": "rope2", "Soundlevel": 0.4, "Deployplaysound": ["Creak"],
             "Deployplaysound2": ["Lowered"])" +
           deployFields + R"(}}],
         "children": [
            {"name": "Cover", "id": "cover", "components": [{"type": "Animator", "fields": {"clips": ["LifeBoat_cover"]}}]},
            {"name": "Rope1", "id": "rope1", "components": [{"type": "LineRenderer"}, {"type": "RopeVerletLine"}]},
            {"name": "Rope2", "id": "rope2", "components": [{"type": "LineRenderer"}, {"type": "RopeVerletLine"}]},
            )" +
           person("Crew1") + ", " + person("Crew2") + ", " + person("Board1") + ", " + person("Board2") + lowering +
           "]}]}]";
}

// The world takes ownership of the recorder, so the plain pointer is fetched before the move and
// is valid only as long as the world keeps that audio. The single frame at the end lets the
// components set themselves up before a test gives its order.
struct BoatScene : test::WalkerScene {
    test::RecordingAudio* audio = nullptr;
    explicit BoatScene(const std::string& objects) : WalkerScene(objects, "[]", 2, nullptr, kAssets) {
        auto a = std::make_unique<test::RecordingAudio>();
        audio = a.get();
        audio->clock = &t.world->time();
        t.world->setAudio(std::move(a));
        frames(1);
    }
    // Gives null when no object has the name, which is how the tests prove that someone or
    // something has been removed.
    GameObject* any(const std::string& name) const {
        for (GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
    LifeBoatdeploy& deploy() { return *find("Boat")->getComponent<LifeBoatdeploy>(); }
    SmartCurvedMover& walker(const std::string& name) { return *any(name)->getComponent<SmartCurvedMover>(); }
    plat::Animator& davits() { return *find("Boat")->getComponent<plat::Animator>(); }
    // False for a hidden object and for a missing one alike; where the difference matters the
    // tests use any() instead.
    bool shown(const std::string& name) const {
        GameObject* o = any(name);
        return o && o->activeSelf();
    }
    double now() const { return t.world->time().time(); }
    /// Runs frames until `done` holds (at most `limit` seconds) and returns the game time it first held.
    template <class F> double until(F done, double limit) {
        // The condition is tested before each frame, so one that already holds costs no time. A
        // limit of 30 allows 1800 frames. On a timeout the result is -1, which makes the caller's
        // time check fail. The condition is evaluated again after the loop, so it must not change
        // anything.
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
        return done() ? now() : -1;
    }
};

} // namespace

// Both delays are zero, so the crew must be out within three frames and the stage times can be
// checked closely.
TEST(LifeBoatdeploy, TheOrderRunsTheLaunchChainOnceFromCrewToLowering) {
    BoatScene s(boat(R"(, "minDelay": 0, "maxDelay": 0)"));
    for (const char* name : {"Crew1", "Crew2", "Board1", "Board2"}) EXPECT_FALSE(s.shown(name)) << name;
    const double t0 = s.now();
    s.deploy().DeployLifeBoat();
    s.deploy().DeployLifeBoat(); // a second order does nothing
    // Checked before any frame runs: the order itself switches the tap collider off.
    EXPECT_FALSE(s.find("Boat")->getComponent<plat::BoxCollider>()->enabled());
    s.frames(3);
    EXPECT_TRUE(s.shown("Crew1"));
    EXPECT_TRUE(s.shown("Crew2"));
    EXPECT_FALSE(s.shown("Board1"));
    // 18 s: the cover comes off and boarding starts; the cover is gone 10 s later.
    double coverAt =
        s.until([&] { return s.find("Cover")->getComponent<plat::Animator>()->isInState("LifeBoat_cover"); }, 30);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, since a stage can only be
    // noticed on a frame.
    EXPECT_NEAR(coverAt - t0, 18, 0.02);
    s.frames(2);
    EXPECT_TRUE(s.shown("Board1"));
    EXPECT_TRUE(s.any("Board1.Man")->getComponent<plat::BoxCollider>()->enabled());
    // Just past the 0.5 s given to each boarder: the first has lost the collider and the second
    // has appeared.
    s.seconds(0.6);
    EXPECT_FALSE(s.any("Board1.Man")->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_TRUE(s.shown("Board2"));
    // Two frames, 0.6 s and 9.5 s make about 10.1 s since the cover came off, just beyond its 10
    // s.
    s.seconds(9.5);
    EXPECT_FALSE(s.any("Cover"));
    // The davits: after the boarders' waits (a frame each, the gone entry's too), 0.5 s for each present
    // boarder, and 25 s.
    double davitsAt = s.until([&] { return s.davits().isInState("LifeBoatdeploy"); }, 30);
    // 18 s to the cover, two boarders at 0.5 s and 25 s more give 44 s. The wider tolerance takes
    // up the single-frame waits.
    EXPECT_NEAR(davitsAt - t0, 18 + 1.0 + 25, 0.1);
    for (const char* name : {"Board1", "Board2"}) {
        EXPECT_FALSE(s.walker(name).enabled()) << name;
        EXPECT_EQ(s.any(std::string(name) + ".Man")->tag(), "Untagged") << name;
    }
    // Both davit ropes were set free again (they froze 5 s after they were made).
    EXPECT_TRUE(s.find("Rope1")->getComponent<RopeVerletLine>()->simulateRope);
    EXPECT_TRUE(s.find("Rope2")->getComponent<RopeVerletLine>()->simulateRope);
    ASSERT_EQ(s.audio->plays.size(), 1u);
    EXPECT_EQ(s.audio->plays[0].clip->name, "Creak");
    EXPECT_FLOAT_EQ(s.audio->plays[0].settings.volume, 0.4f);
    // The colliders are looked for one frame after the davits start, when their removal has taken
    // effect. The lowering part sits below the boat and must keep its own.
    s.frames(1);
    EXPECT_FALSE(s.any("Board1.Man")->getComponent<plat::BoxCollider>());
    EXPECT_FALSE(s.find("Boat")->getComponent<plat::BoxCollider>()); // the tap collider is gone
    EXPECT_TRUE(s.find("Lowered")->getComponent<plat::BoxCollider>());
    // 18 s later the lowering takes over from the davit animation.
    SpawnLifeBoat* lowering = s.find("Lowered")->getComponent<SpawnLifeBoat>();
    double lowerAt = s.until([&] { return lowering->enabled(); }, 30);
    EXPECT_NEAR(lowerAt - davitsAt, 18, 0.02);
    // No frame runs between the two checks, so the davit animator has to be off by the time the
    // lowering is on.
    EXPECT_FALSE(s.davits().enabled());
    ASSERT_EQ(s.audio->plays.size(), 2u);
    EXPECT_EQ(s.audio->plays[1].clip->name, "Lowered");
    // The lowering part gets one frame after being enabled before its flag and drawn speed are
    // read.
    s.frames(1);
    EXPECT_TRUE(lowering->lower);
    EXPECT_GE(lowering->lowerSpeed, 0.0014f);
    EXPECT_LE(lowering->lowerSpeed, 0.0025f);
    // 149 s: the crew turn back; 8 s later they stop and the order is done; 17 s after that they are gone.
    double backAt = s.until([&] { return s.walker("Crew1").goBack; }, 120);
    EXPECT_NEAR(backAt - t0, 149, 0.02);
    plat::Animator* crewAnim = s.walker("Crew1").animator.get();
    EXPECT_EQ(crewAnim->getInteger("StatusMode"), 0);
    EXPECT_TRUE(crewAnim->getBool("WALK"));
    // 8.05 s leaves three frames of slack after the 8 s walk back.
    s.seconds(8.05);
    EXPECT_FALSE(s.walker("Crew1").goBack);
    EXPECT_FALSE(s.deploy().enabled());
    // 8.05 + 16.9 = 24.95 s after turning back the crew are still there; 0.2 s later, at 25.15 s,
    // they are not. The two checks close in on 25 s, and the removal happens although the
    // component is already disabled.
    s.seconds(16.9);
    EXPECT_TRUE(s.any("Crew1"));
    s.seconds(0.2);
    EXPECT_FALSE(s.any("Crew1"));
    EXPECT_FALSE(s.any("Crew2"));
    EXPECT_EQ(s.audio->plays.size(), 2u);
}

// With the intervals off there are no 0.5 s boarding waits, so the davits start at 18 + 25 = 43 s
// instead of 44 s.
TEST(LifeBoatdeploy, WithoutRandomIntervalsNobodyIsShownAndTheDavitsStartAt43s) {
    BoatScene s(boat(R"(, "randomIntervals": false)"));
    const double t0 = s.now();
    s.deploy().DeployLifeBoat();
    double davitsAt = s.until([&] { return s.davits().isInState("LifeBoatdeploy"); }, 60);
    EXPECT_NEAR(davitsAt - t0, 43, 0.02);
    for (const char* name : {"Crew1", "Crew2", "Board1", "Board2"}) EXPECT_FALSE(s.shown(name)) << name;
    // The hidden boarders still lose their collider.
    EXPECT_EQ(s.any("Board1.Man")->tag(), "Untagged");
    // This brings the clock to 150 s after the order, inside the 8 s in which the crew walk back.
    // Another 25 s reaches 175 s, past their removal.
    s.seconds(150 - 43);
    EXPECT_TRUE(s.walker("Crew1").goBack);
    s.seconds(25);
    EXPECT_FALSE(s.any("Crew1"));
}

TEST(LifeBoatdeploy, WithoutALoweringPartTheDavitsKeepRunning) {
    BoatScene s(boat(R"(, "randomIntervals": false)", false));
    s.deploy().DeployLifeBoat();
    // One second past the moment when the lowering would have taken over, at 43 + 18 = 61 s.
    s.seconds(43 + 18 + 1);
    EXPECT_TRUE(s.davits().enabled());
}

TEST(lifeBoatAutoDeply, TheSeaOrdersItsBoatsAwayOneByOneSkippingWhatIsGone) {
    std::string deck = boat(R"(, "randomIntervals": false)");
    deck.pop_back(); // the closing bracket of the root list
    BoatScene s(deck + R"(,
        {"name": "Holder", "id": "holder", "children": [{"name": "Inner", "id": "inner"}]},
        {"name": "NoBoat", "id": "noBoat"},
        {"name": "Launcher", "components": [{"type": "MeshRenderer"}, {"type": "lifeBoatAutoDeply", "fields": {
            "LifeBoats": ["noBoat", null], "minDeployDelay": 2, "maxDeployDelay": 2, "SoundPlay": ["Creak"], "Soundlevel": 0.2}}]},
        {"name": "Sea", "tag": "OceanSurface", "position": [0, -0.05, 4]}])");
    auto* launcher = s.find("Launcher")->getComponent<lifeBoatAutoDeply>();
    // The null entry stays in the list, so it uses up a wait and logs a warning like the object
    // without a boat.
    ASSERT_EQ(launcher->LifeBoats.size(), 2u);
    // The liner has no id for the scene text to name, so it is added here.
    launcher->LifeBoats.push_back(s.find("Norvessa3")); // the boat sits below this entry
    launcher->LifeBoats.push_back(s.find("Norvessa3"));
    plat::Contact sea;
    sea.object = s.find("Sea");
    sea.tag = "OceanSurface";
    // The contact is delivered by hand, so the test does not depend on objects really touching.
    s.t.world->deliverContact(*s.find("Launcher"), plat::ContactEvent::TriggerEnter, sea);
    s.t.world->deliverContact(*s.find("Launcher"), plat::ContactEvent::TriggerEnter, sea); // once only
    ASSERT_EQ(s.audio->plays.size(), 1u);
    EXPECT_NEAR(s.audio->plays[0].settings.position.z, 4.f, 1e-6f); // at the sea, with no origin
    // Four entries at 2 s each end at 8 s; the launcher is still there at 7.9 s and gone at 8.1 s.
    s.seconds(7.9);
    EXPECT_TRUE(s.find("Launcher"));
    s.seconds(0.2);
    // Four waits of 2 s: the boat was ordered (twice: the second does nothing), two entries were skipped.
    EXPECT_FALSE(s.find("Launcher"));
    EXPECT_FALSE(s.deploy().Once);
    EXPECT_EQ(s.warnings("is gone or has no LifeBoatdeploy"), 2);
}

TEST(lifeBoatAutoDeply, AnEmptyListPlaysItsSoundAndGoesAtTheSeaContact) {
    // The delay of 5 s must not matter here: with no entry to wait for, the launcher goes within a
    // frame. The origin lies at y = 3 and the sea at 0, so the height of the sound shows which one
    // was used.
    BoatScene s(R"([{"name": "CHATTERpoints", "position": [0, 3, 0]},
        {"name": "Launcher", "components": [{"type": "lifeBoatAutoDeply", "fields": {
            "SoundPlay": ["Creak"], "AutoFindOrigin": true, "minDeployDelay": 5, "maxDeployDelay": 5}}]},
        {"name": "Sea", "tag": "OceanSurface"}])");
    plat::Contact sea;
    sea.object = s.find("Sea");
    sea.tag = "OceanSurface";
    s.t.world->deliverContact(*s.find("Launcher"), plat::ContactEvent::TriggerEnter, sea);
    ASSERT_EQ(s.audio->plays.size(), 1u);
    EXPECT_NEAR(s.audio->plays[0].settings.position.y, 3.f, 1e-6f);
    s.frames(1);
    EXPECT_FALSE(s.find("Launcher"));
}

TEST(LifeBoatdeploy, TheReturnOrderSkipsCrewWithoutAWalkerOrAnAnimator) {
    BoatScene s(R"([{"name": "Norvessa3", "children": [{"name": "Door", "tag": "Doors"},
        {"name": "Gather", "tag": "gather", "position": [0.05, 0, 0]},
        {"name": "Boat", "components": [{"type": "LifeBoatdeploy", "fields": {"Staff": ["bare", "plain"]}}]},
        {"name": "Bare", "id": "bare"},
        {"name": "Plain", "id": "plain", "components": [{"type": "SmartCurvedMover"}]}]}])");
    // Called directly, without an order, so the 8 s walk and the removal at 25 s count from here.
    // The crew member with no walker must still be removed, and the one with no animator must
    // still turn back.
    s.deploy().StaffReturn();
    EXPECT_TRUE(s.walker("Plain").goBack);
    s.seconds(8.05);
    EXPECT_FALSE(s.walker("Plain").goBack);
    s.seconds(17);
    EXPECT_FALSE(s.any("Bare"));
    EXPECT_FALSE(s.any("Plain"));
}
