// The passenger walker on its route: ship-local motion on a moving, listing liner, the speed model and
// urgency, facing, thinning by the people level, and the set-up faults it survives.
#include "WalkerScene.h"
#include "people/PassangerMove.h"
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

/// A straight deck route along the liner root's x axis: door at 0, gathering point at 0.1, the walker's
/// private points at 0.2, 0.3 and 0.4 (no waypoint5, so no wait).
std::string straightDeck(const std::string& walkerFields = "", const std::string& linerExtra = "") {
    return R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors", "position": [0, 0, 0]},
        {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
        {"name": "Walker", "id": "w", "position": [0.1, 0, 0], "components": [{"type": "PassangerMove", "fields": {
            "waypoint3": {"ref": "w", "path": "P3"}, "waypoint4": {"ref": "w", "path": "P4"},
            "waypoint6": {"ref": "w", "path": "P6"}, "waypointSpeeds": [0.05, 0.05, 0.05, 0.05, 0.05])" +
           walkerFields + R"(}}],
         "children": [{"name": "P3", "position": [0.1, 0, 0]}, {"name": "P4", "position": [0.2, 0, 0]},
                      {"name": "P6", "position": [0.3, 0, 0]}]})" +
           linerExtra + "]}]";
}

float yawOf(const plat::Transform& t) { return plat::eulerFromQuat(t.rotation()).y; }

} // namespace

TEST(PassangerMove, WalksItsRouteInTheLinersFrameWhileTheLinerMovesAndLists) {
    WalkerScene s(straightDeck());
    PassangerMove* w = s.walker();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->waypoints().size(), 5u);
    // Private points leave the walker for the liner root at set-up.
    EXPECT_EQ(s.find("P3")->parent(), s.find("Norvessa3"));
    for (int i = 1; i <= 150; ++i) {
        s.liner().setPosition({0.004f * i, -0.0005f * i, 0.01f * i});
        s.liner().setEulerAngles({0.f, 0.4f * i, -0.1f * i}); // turning and going down by the bow
        s.frames(1);
        if (i % 25) continue;
        Vec3 local = s.onDeck();
        EXPECT_NEAR(local.y, 0.f, 1e-5f) << "frame " << i;
        EXPECT_NEAR(local.z, 0.f, 1e-5f) << "frame " << i;
        // Through the arc-length table the walker stands at the distance it walked along the route.
        EXPECT_NEAR(local.x, w->distanceTravelled(), 2e-3f) << "frame " << i;
        // Upright in the world, however the deck tilts.
        Vec3 up = s.find("Walker")->transform().up();
        EXPECT_NEAR(up.y, 1.f, 1e-5f);
    }
    // About 0.05 units per second for 2.5 s.
    EXPECT_NEAR(w->distanceTravelled(), 0.125f, 0.01f);
}

TEST(PassangerMove, NextPositionFollowsTheLinerRootExactly) {
    WalkerScene s(straightDeck());
    s.frames(30);
    Vec3 before = s.onDeck();
    float walked = s.walker()->distanceTravelled();
    s.liner().setPosition({1.f, -0.2f, 3.f});
    s.liner().setEulerAngles({5.f, 120.f, -8.f});
    s.frames(1);
    Vec3 after = s.onDeck();
    float step = s.walker()->distanceTravelled() - walked;
    EXPECT_NEAR(after.x - before.x, step, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);
}

TEST(PassangerMove, SpeedStaysWithinZeroAndMaxSpeed) {
    struct Case {
        const char* fields;
        float low, high;
    } cases[] = {
        {R"(, "waypointSpeeds": [5, 5, 5, 5, 5], "maxSpeed": 0.02)", 0.f, 0.02f},
        {R"(, "waypointSpeeds": [0, 0, 0, 0, 0], "maxSpeed": 0.02)", 0.f, 0.02f},
    };
    for (const Case& c : cases) {
        WalkerScene s(straightDeck(c.fields));
        PassangerMove* w = s.walker();
        for (int i = 0; i < 240 && w; ++i) {
            s.frames(1);
            EXPECT_GE(w->currentSpeed, c.low);
            EXPECT_LE(w->currentSpeed, c.high);
        }
    }
}

TEST(PassangerMove, UrgencyComesFromTheStoredValueAtTheFirstFrame) {
    struct Case {
        float stored;
        float low, high;
    } cases[] = {
        {0.001f, 0.001f, 0.0018f},
        {0.004f, 0.004f, 0.0048f},
        {0.01f, 0.002f, 0.005f}, // above 0.005: a fresh draw from [0.002, 0.005]
    };
    for (const Case& c : cases) {
        test::GameWorld t;
        t.world->settings().setInt("PeopleLevel#", 2);
        t.world->settings().setFloat("SKINK#time", c.stored);
        std::string err;
        ASSERT_TRUE(t.loadText(R"({"objects": )" + straightDeck() + "}", &err)) << err;
        t.frames(1);
        float v = t.world->find("Walker")->getComponent<PassangerMove>()->sinktime;
        EXPECT_GE(v, c.low) << c.stored;
        EXPECT_LE(v, c.high) << c.stored;
    }
    // A stored 0 with a draw of 0 gives 1e-6.
    test::GameWorld t;
    t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::vector<double>{0}));
    t.world->settings().setInt("PeopleLevel#", 2);
    t.world->settings().setFloat("SKINK#time", 0.f);
    std::string err;
    ASSERT_TRUE(t.loadText(R"({"objects": )" + straightDeck() + "}", &err)) << err;
    t.frames(1);
    EXPECT_FLOAT_EQ(t.world->find("Walker")->getComponent<PassangerMove>()->sinktime, 1e-6f);
}

TEST(PassangerMove, TurnsToFaceAlongTheRouteKeepingOnlyYaw) {
    WalkerScene s(straightDeck());
    s.liner().setEulerAngles({0.f, 90.f, 12.f}); // the route runs along world -z... listing 12 degrees
    s.seconds(2);
    Vec3 f = s.find("Walker")->transform().forward();
    Vec3 along = s.liner().transformDirection({1.f, 0.f, 0.f});
    along.y = 0.f;
    along = glm::normalize(along);
    EXPECT_GT(glm::dot(f, along), 0.999f);
    EXPECT_NEAR(f.y, 0.f, 1e-5f);
}

TEST(PassangerMove, AVerticalLookKeepsTheCurrentFacing) {
    // A ladder: the route climbs straight up, which has no heading.
    WalkerScene s(R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors", "position": [0, 0, 0]},
        {"name": "Gather", "tag": "gather", "position": [0, 0.2, 0]},
        {"name": "Walker", "position": [0, 0, 0], "rotation": [0, 30, 0], "components": [
          {"type": "PassangerMove", "fields": {"waypointSpeeds": [0.05, 0.05]}}]}]}])");
    s.seconds(1);
    EXPECT_GT(s.walker()->distanceTravelled(), 0.03f);
    EXPECT_NEAR(yawOf(s.find("Walker")->transform()), 30.f, 1e-3f);
}

TEST(PassangerMove, FacingHoldsWhenTheLastRoutePointIsGone) {
    // The walker stands at its end waiting for its ragdoll (drawn 80 s away) when its end door goes.
    WalkerScene s(straightDeck(R"(, "useRagdoll": true, "ragdollTemplate": {"template": "Rag"})"),
                  R"([{"name": "Rag"}])", 2, std::make_unique<test::ScriptedRandom>(std::vector<double>{80}));
    PassangerMove* w = s.walker();
    for (int i = 0; i < 60 * 40 && !w->reachedEnd(); ++i) s.frames(1);
    ASSERT_TRUE(w->reachedEnd());
    s.t.world->destroy(s.find("Door"));
    s.frames(2);
    float yaw = yawOf(s.find("Walker")->transform());
    s.frames(30);
    EXPECT_FLOAT_EQ(yawOf(s.find("Walker")->transform()), yaw);
}

TEST(PassangerMove, PeopleLevelThinsTheWalkersAndTheirPointsGoWithThem) {
    std::string walkers;
    for (int i = 0; i < 200; ++i) {
        walkers += R"(, {"name": "Walker", "id": "w)" + std::to_string(i) + R"(", "components": [
            {"type": "PassangerMove", "fields": {"waypoint3": {"ref": "w)" +
                   std::to_string(i) + R"(", "path": "P3"}}}],
            "children": [{"name": "P3", "position": [0.05, 0, 0]}]})";
    }
    std::string scene = R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]})" +
                        walkers + "]}]";
    struct Case {
        int level;
        int low, high;
    } cases[] = {{0, 70, 130}, {1, 125, 175}, {2, 200, 200}, {-1, 70, 130}};
    for (const Case& c : cases) {
        test::GameWorld t;
        t.world->random().setSeed(3);
        if (c.level >= 0) t.world->settings().setInt("PeopleLevel#", c.level); // -1: the key is missing
        std::string err;
        ASSERT_TRUE(t.loadText(R"({"objects": )" + scene + "}", &err)) << err;
        t.frames(1);
        int left = static_cast<int>(t.world->find("Norvessa3")->children().size()) - 2;
        int walkersLeft = 0, pointsLeft = 0;
        for (plat::GameObject* o : t.world->find("Norvessa3")->children()) {
            walkersLeft += o->name() == "Walker";
            pointsLeft += o->name() == "P3";
        }
        EXPECT_GE(walkersLeft, c.low) << "level " << c.level;
        EXPECT_LE(walkersLeft, c.high) << "level " << c.level;
        // A thinned walker's point was never handed to the liner: it went with its walker.
        EXPECT_EQ(pointsLeft, walkersLeft) << "level " << c.level;
        EXPECT_EQ(left, walkersLeft + pointsLeft);
    }
}

TEST(PassangerMove, WithoutTheLinerRootItWarnsOnceAndStandsStill) {
    WalkerScene s(R"([{"name": "Deck", "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
        {"name": "Walker", "position": [0.05, 0, 0], "components": [{"type": "PassangerMove"}]}]}])");
    s.seconds(1);
    EXPECT_EQ(s.warnings("Norvessa3 not found!"), 1);
    EXPECT_FALSE(s.walker()->enabled());
    EXPECT_EQ(s.find("Walker")->transform().position(), Vec3(0.05f, 0.f, 0.f));
}

TEST(PassangerMove, ASampleCountBelowTwoStillGivesAWalkableTable) {
    WalkerScene s(straightDeck(R"(, "sampleCount": 0)"));
    s.seconds(1);
    PassangerMove* w = s.walker();
    EXPECT_GT(w->distanceTravelled(), 0.03f);
    EXPECT_NEAR(s.onDeck().x, w->distanceTravelled(), 0.02f); // two samples: the parameter runs linearly
    EXPECT_GE(w->t(), 0.f);
    EXPECT_LE(w->t(), 1.f);
}

TEST(PassangerMove, SkippingTheFirstTwoPoints) {
    // Three points less two is one: no leg to walk, so it stays put.
    WalkerScene three(R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
        {"name": "Walker", "id": "w", "components": [{"type": "PassangerMove", "fields": {
          "skipFirstTwoWaypoints": true, "waypoint3": {"ref": "w", "path": "P3"}}}],
         "children": [{"name": "P3", "position": [0.2, 0, 0]}]}]}])");
    three.seconds(1);
    EXPECT_TRUE(three.walker()->DontMove);
    EXPECT_FALSE(three.walker()->enabled());
    // Exactly two points: nothing is removed and it walks them.
    WalkerScene two(R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
        {"name": "Walker", "components": [{"type": "PassangerMove", "fields": {
          "skipFirstTwoWaypoints": true, "waypointSpeeds": [0.05, 0.05]}}]}]}])");
    two.seconds(1);
    EXPECT_EQ(two.walker()->waypoints().size(), 2u);
    EXPECT_GT(two.walker()->distanceTravelled(), 0.03f);
}

TEST(PassangerMove, RandomStartNeverPicksTheLastPoint) {
    for (int seed = 1; seed <= 40; ++seed) {
        test::GameWorld t;
        t.world->random().setSeed(static_cast<std::uint64_t>(seed));
        t.world->settings().setInt("PeopleLevel#", 2);
        std::string err;
        ASSERT_TRUE(t.loadText(R"({"objects": )" + straightDeck(R"(, "startAtRandomWaypoint": true)") + "}", &err));
        t.frames(1);
        auto* w = t.world->find("Walker")->getComponent<PassangerMove>();
        EXPECT_LT(w->distanceTravelled(), w->totalPathLength() * 0.76f) << seed; // never from 4/4 of the route
        EXPECT_FALSE(w->reachedEnd());
    }
}
