// The lifeboat crew walker: even legs, standing still, walking back and forth, the end of a one-way walk,
// the animator's pace, and the set-up and facing faults it survives.
#include "WalkerScene.h"
#include "people/SmartCurvedMover.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using plat::Vec3;
using test::WalkerScene;

namespace {

/// Door at x 0, gathering point at 0.01, the crew member's own point at 0.11 (ten times further): a total
/// of 0.11 walked at 0.011 a second, 10 s.
std::string deck(const std::string& fields = "", const std::string& extra = "", const std::string& crewAt = "0.005") {
    return R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors", "rotation": [0, 200, 0]},
        {"name": "Gather", "tag": "gather", "position": [0.01, 0, 0]},
        {"name": "Crew", "id": "c", "position": [)" +
           crewAt + R"(, 0, 0], "components": [
            {"type": "SmartCurvedMover", "fields": {"moveSpeed": 0.011, "animator": "c",
             "waypoint3": {"ref": "c", "path": "Spot"})" +
           fields + R"(}},
            {"type": "Animator"}],
         "children": [{"name": "Spot", "position": [0.105, 0, 0], "rotation": [0, 30, 0]}]})" +
           extra + "]}]";
}

float yawOf(const plat::GameObject* o) { return plat::eulerFromQuat(o->transform().rotation()).y; }

struct CrewScene : WalkerScene {
    using WalkerScene::WalkerScene;
    SmartCurvedMover& crew() { return *find("Crew")->getComponent<SmartCurvedMover>(); }
    float x() { return onDeck("Crew").x; }
};

} // namespace

TEST(SmartCurvedMover, EveryLegTakesTheSameTimeWhateverItsLength) {
    CrewScene s(deck());
    ASSERT_EQ(s.crew().waypoints().size(), 3u);
    EXPECT_EQ(s.find("Spot")->parent(), s.find("Norvessa3")); // its own point rides with the liner root
    EXPECT_NEAR(s.x(), 0.f, 1e-6f);                           // placed at the door
    s.seconds(2.5);
    EXPECT_GT(s.x(), 0.f);
    EXPECT_LT(s.x(), 0.01f); // a quarter of the time: still on the short first leg
    s.seconds(2.5);
    EXPECT_NEAR(s.x(), 0.01f, 1e-4f); // half the time: at the gathering point
    s.seconds(2.5);
    EXPECT_GT(s.x(), 0.02f);
    s.seconds(2.6);
    EXPECT_NEAR(s.x(), 0.11f, 1e-5f);
}

TEST(SmartCurvedMover, TheOneWayEndStopsRemovesThePrivatePointAndSwitchesOff) {
    CrewScene s(deck());
    s.seconds(10.1);
    EXPECT_FALSE(s.crew().Once);
    EXPECT_TRUE(s.crew().enabled());
    s.seconds(1.8);
    EXPECT_TRUE(s.find("Spot"));
    s.seconds(0.3);
    EXPECT_FALSE(s.find("Spot"));
    EXPECT_FALSE(s.crew().enabled());
    EXPECT_NEAR(s.x(), 0.11f, 1e-5f);
    // The walk is over: a later return order does nothing.
    s.crew().goBack = true;
    s.seconds(3);
    EXPECT_NEAR(s.x(), 0.11f, 1e-5f);
}

TEST(SmartCurvedMover, AWalkerPutAwayBeforeItsEndCleansUpAtOnce) {
    // A boarder hidden with its boat between the end of its walk and the clean-up 2 s later: no routine is
    // started on the hidden object (the log watch fails on that warning); the clean-up still happens.
    CrewScene s(deck());
    s.seconds(10.5);
    SmartCurvedMover& crew = s.crew();
    EXPECT_FALSE(crew.Once);
    crew.gameObject().setActive(false);
    s.seconds(2.0);
    EXPECT_FALSE(s.find("Spot"));
    EXPECT_FALSE(crew.enabled());
}

TEST(SmartCurvedMover, WithGoBackItTurnsAtEachEndAndWalksBackUntilToldToStop) {
    CrewScene s(deck(R"(, "DontDisable": true)"));
    s.seconds(10.5); // at the end, facing the end point's rotation
    EXPECT_NEAR(s.x(), 0.11f, 1e-5f);
    s.crew().goBack = true;
    s.seconds(1);
    EXPECT_TRUE(s.crew().reverse());
    EXPECT_LT(s.x(), 0.11f);
    s.seconds(2);
    // Walking back toward -x: facing about 270 degrees.
    EXPECT_NEAR(yawOf(s.find("Crew")), 270.f, 5.f);
    s.seconds(7.5); // back at the door, turning to the door's rotation, then forward again
    EXPECT_FALSE(s.crew().reverse());
    s.seconds(1);
    EXPECT_GT(s.x(), 0.f);
    // goBack cleared while walking back: it walks back to the door and stays there.
    s.seconds(10); // at the far end again and walking back
    ASSERT_TRUE(s.crew().reverse());
    s.crew().goBack = false;
    s.seconds(12);
    EXPECT_NEAR(s.x(), 0.f, 1e-5f);
    EXPECT_TRUE(s.crew().enabled());
}

TEST(SmartCurvedMover, DontMoveStandsAtTheDoorFacingTheGatheringPoint) {
    CrewScene s(deck(R"(, "DontMove": true)"));
    s.seconds(3);
    EXPECT_NEAR(s.x(), 0.f, 1e-6f);
    EXPECT_NEAR(yawOf(s.find("Crew")), 90.f, 1e-3f);
}

TEST(SmartCurvedMover, TheAnimatorsPaceFollowsTheSpeedBetweenItsLimits) {
    struct Case {
        float moveSpeed, currentSpeed, anim;
    } cases[] = {{2, 0, 0.2f}, {2, 4, 1.2f}, {2, 1, 0.5f}, {0, 0, 0.2f}};
    CrewScene s(deck(R"(, "DontMove": true)"));
    plat::Animator* a = s.find("Crew")->getComponent<plat::Animator>();
    for (const Case& c : cases) {
        s.crew().moveSpeed = c.moveSpeed;
        s.crew().currentSpeed = c.currentSpeed;
        s.crew().HandleAnimation();
        EXPECT_FLOAT_EQ(s.crew().animSpeed, c.anim);
        EXPECT_FLOAT_EQ(a->speed, c.anim);
    }
}

TEST(SmartCurvedMover, ThePointsStateStartsWhenTheWalkerPassesIt) {
    CrewScene s(deck(R"(, "waypointAnimationStates": [4, 7])"));
    plat::Animator* a = s.find("Crew")->getComponent<plat::Animator>();
    s.frames(1);
    EXPECT_EQ(a->getInteger("StatusMode"), 4);
    s.seconds(4.9);
    EXPECT_EQ(a->getInteger("StatusMode"), 4);
    s.seconds(0.2);
    EXPECT_EQ(a->getInteger("StatusMode"), 7);
    s.seconds(5);
    EXPECT_EQ(a->getInteger("StatusMode"), 1); // padded for the third point
}

TEST(SmartCurvedMover, ThinnedOutAtTheLowestPeopleLevelItLeavesAtOnce) {
    CrewScene s(deck(), "[]", 0, std::make_unique<test::ScriptedRandom>(std::vector<double>{2}));
    EXPECT_TRUE(s.crew().waypoints().empty());
    EXPECT_TRUE(s.find("Spot")->parent() != s.find("Norvessa3")); // set-up went no further
    s.frames(1);
    EXPECT_FALSE(s.find("Crew"));
}

TEST(SmartCurvedMover, WithoutTheLinerRootItSaysSoAndStaysOff) {
    WalkerScene s(R"([{"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
                      {"name": "Crew", "components": [{"type": "SmartCurvedMover"}]}])");
    EXPECT_EQ(s.warnings("Norvessa3 not found!"), 1);
    EXPECT_FALSE(s.find("Crew")->getComponent<SmartCurvedMover>()->enabled());
    s.seconds(1);
}

TEST(SmartCurvedMover, AShortRouteSwitchesItOff) {
    CrewScene s(R"([{"name": "Norvessa3", "children": [{"name": "Door", "tag": "Doors"},
        {"name": "Crew", "components": [{"type": "SmartCurvedMover"}]}]}])");
    EXPECT_FALSE(s.crew().enabled());
}

TEST(SmartCurvedMover, AGoneEndPointOrAVerticalLegKeepsTheFacing) {
    // The gathering point straight above the door: no heading to look along at set-up.
    CrewScene s(R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0, 0.01, 0]},
        {"name": "Crew", "id": "c", "rotation": [0, 45, 0], "components": [{"type": "SmartCurvedMover", "fields": {
            "moveSpeed": 0.01, "waypoint3": {"ref": "c", "path": "Spot"}}}],
         "children": [{"name": "Spot", "position": [0, 0.02, 0]}]}]}])");
    EXPECT_NEAR(yawOf(s.find("Crew")), 45.f, 1e-3f);
    s.seconds(1);
    EXPECT_NEAR(yawOf(s.find("Crew")), 45.f, 1e-3f);
    s.t.world->destroy(s.find("Spot"));
    s.seconds(3);
    EXPECT_NEAR(yawOf(s.find("Crew")), 45.f, 1e-3f);
}

TEST(SmartCurvedMover, ARouteThatIsNotANumberIsNotApplied) {
    // A liner root squashed flat has no inverse: the route's liner-local points are not numbers.
    CrewScene s(R"([{"name": "Norvessa3", "scale": [1, 0, 1], "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.01, 0, 0]}]},
        {"name": "Crew", "position": [0.02, 0.3, 0], "components": [{"type": "SmartCurvedMover", "fields": {"moveSpeed": 0.01}}]}])");
    ASSERT_EQ(s.crew().waypoints().size(), 2u);
    const Vec3 placed = s.find("Crew")->transform().position();
    s.seconds(1); // no refused write is logged: the walker keeps its pose
    EXPECT_NEAR(plat::distance(s.find("Crew")->transform().position(), placed), 0.f, 1e-6f);
    EXPECT_TRUE(std::isfinite(s.crew().t()));
}
