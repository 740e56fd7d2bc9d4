// The menu's carousel: stepping forward and back with wrap-around, the ping-pong turn, the eased move, the
// panels of the waypoints, and the faults it must not make.
#include "gameflow/WayPointMover.h"
#include "platform/GameObject.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {

// At this step 60 frames make one second, so 180 frames cover a whole move of 3 s.
constexpr double kFrame = 1.0 / 60.0;

// Builds a menu camera with a WayPointMover, a row of waypoints, their panels and the lights
// button, then runs one frame. A test therefore starts with the mover already resting on its first
// waypoint.
struct Carousel {
    test::GameWorld t;
    WayPointMover* mover = nullptr;
    std::vector<GameObject*> points, panels;
    GameObject* lights = nullptr;
    Carousel(int count, int start, bool withPanels = true) {
        plat::World& w = *t.world;
        for (int i = 0; i < count; ++i) {
            GameObject& p = w.createObject("Point." + std::to_string(i));
            // Waypoints lie 10 units apart along x, so waypoint 3 is at x = 30 and the camera's x
            // alone shows where it stands.
            p.transform().setPosition({10.f * static_cast<float>(i), 0.f, 0.f});
            points.push_back(&p);
            if (withPanels) panels.push_back(&w.createObject("Panel." + std::to_string(i)));
        }
        lights = &w.createObject("Deck lights");
        GameObject& rig = w.createObject("Menu camera");
        // The rig stays inactive while its component is added and filled in. Start-up work needs
        // the complete lists, because it clamps the index, places the camera and compares the
        // number of panels; activating the rig earlier would show it empty lists.
        rig.setActive(false);
        mover = &rig.addComponent<WayPointMover>();
        mover->startIndex = start;
        for (GameObject* p : points) mover->points.emplace_back(&p->transform());
        for (GameObject* p : panels) mover->waypointObjects.emplace_back(p);
        mover->DeckLightsOnOFFbutton = lights;
        rig.setActive(true);
        t.frames(1, kFrame);
    }
    float x() const { return mover->transform().position().x; }
    // 200 frames are about 3.33 s, a little more than the 3 s move, so the mover is at rest
    // afterwards.
    void arrive() { t.frames(200, kFrame); }
    // Joins the names of all active panels. Comparing the result with a single name therefore also
    // proves that the other panels are hidden.
    std::string shownPanels() const {
        std::string out;
        for (GameObject* p : panels)
            if (p->activeSelf()) out += p->name();
        return out;
    }
};

} // namespace

TEST(WayPointMover, StepsForwardAndBackWithWrapAroundAndTurnsAtTheEnds) {
    Carousel c(4, 3);
    EXPECT_EQ(c.mover->currentWaypoint(), 3);
    EXPECT_FLOAT_EQ(c.x(), 30.f);
    EXPECT_EQ(c.shownPanels(), "Panel.3");
    c.mover->MoveNext();
    c.arrive();
    EXPECT_EQ(c.mover->currentWaypoint(), 0);
    EXPECT_FLOAT_EQ(c.x(), 0.f);
    // Stepping back from 0 wraps to 3 and also leaves the direction set to backwards, which the
    // ping-pong step below depends on.
    c.mover->MovePrevious();
    c.arrive();
    EXPECT_EQ(c.mover->currentWaypoint(), 3);
    // The last step went backwards: ping-pong goes on backwards.
    c.mover->PingPongNext();
    c.arrive();
    EXPECT_EQ(c.mover->currentWaypoint(), 2);
}

TEST(WayPointMover, PingPongFromTheLastWaypointTurnsBack) {
    Carousel c(4, 2);
    c.mover->PingPongNext(); // +1: 2 -> 3
    c.arrive();
    EXPECT_EQ(c.mover->currentWaypoint(), 3);
    c.mover->PingPongNext(); // 4 is outside: turn and go to 2
    c.arrive();
    EXPECT_EQ(c.mover->currentWaypoint(), 2);
    // The turn must be remembered: with the direction now -1 this goes 2 -> 1, not back to 3.
    c.mover->PingPongNext();
    c.arrive();
    EXPECT_EQ(c.mover->currentWaypoint(), 1);
}

TEST(WayPointMover, TheStartIndexIsClampedIntoTheWaypoints) {
    Carousel high(4, 7);
    // The clamped value is written back to the public field: 7 becomes 3 with four waypoints, and
    // -2 becomes 0.
    EXPECT_EQ(high.mover->startIndex, 3);
    EXPECT_EQ(high.mover->currentWaypoint(), 3);
    Carousel low(4, -2);
    EXPECT_EQ(low.mover->startIndex, 0);
    EXPECT_FLOAT_EQ(low.x(), 0.f);
}

TEST(WayPointMover, AMoveEasesOutIgnoresButtonsAndShowsTheNewPanelOnArrival) {
    Carousel c(4, 0);
    c.mover->MoveNext();
    c.t.frames(90, kFrame); // 1.5 s of 3
    // Halfway through the time, a quadratic ease-out has covered 1 - (1 - 0.5)^2 = 0.75 of the 10
    // units, hence 7.5. A linear move would be at 5.
    EXPECT_NEAR(c.x(), 7.5f, 1e-3f);
    EXPECT_TRUE(c.mover->isMoving());
    // None of these calls may be queued or change the target; otherwise the mover would not end on
    // waypoint 1 below.
    c.mover->MoveNext();
    c.mover->MovePrevious();
    c.mover->PingPongNext();
    EXPECT_EQ(c.shownPanels(), "Panel.0");
    // 90 + 89 = 179 frames, just short of 3 s. Two more frames pass the end with one to spare, so
    // rounding in the summed frame times cannot decide the result.
    c.t.frames(89, kFrame);
    EXPECT_TRUE(c.mover->isMoving());
    c.t.frames(2, kFrame);
    EXPECT_FALSE(c.mover->isMoving());
    EXPECT_FLOAT_EQ(c.x(), 10.f);
    EXPECT_EQ(c.mover->currentWaypoint(), 1);
    EXPECT_EQ(c.shownPanels(), "Panel.1");
}

TEST(WayPointMover, RestingOnWaypointTwoHidesTheDeckLightsButton) {
    Carousel c(4, 1);
    EXPECT_TRUE(c.lights->activeSelf());
    c.mover->MoveNext();
    c.arrive();
    // The button depends on the waypoint the camera rests on: hidden at 2, and shown again once
    // the camera has gone on to 3.
    EXPECT_FALSE(c.lights->activeSelf());
    c.mover->MoveNext();
    c.arrive();
    EXPECT_TRUE(c.lights->activeSelf());
}

TEST(WayPointMover, WithoutWaypointsItSaysSoStopsAndItsButtonsDoNothing) {
    Carousel c(0, 0);
    c.t.watch.allow("No waypoints assigned!");
    EXPECT_TRUE(c.t.log.contains("No waypoints assigned!"));
    EXPECT_FALSE(c.mover->enabled());
    c.mover->MoveNext();
    c.mover->MovePrevious();
    c.mover->PingPongNext();
    EXPECT_FALSE(c.mover->isMoving());
}

TEST(WayPointMover, MismatchedPanelsAndMissingPointsAreReportedOrSkipped) {
    // Three points without panels are a mismatch that is reported but does not stop the mover,
    // which still rests on waypoint 0.
    Carousel c(3, 0, false);
    c.t.watch.allow("waypoint objects");
    EXPECT_TRUE(c.t.log.contains("3 waypoints but 0 waypoint objects"));
    c.t.world->destroy(c.points[1]);
    // The frame completes the destruction, so the mover's entry for waypoint 1 no longer leads to
    // an object. MoveNext then starts no move at all; it does not skip ahead to waypoint 2.
    c.t.frames(1, kFrame);
    c.mover->MoveNext();
    EXPECT_FALSE(c.mover->isMoving());
    EXPECT_EQ(c.mover->currentWaypoint(), 0);
}

TEST(WayPointMover, AMoveOfNoLengthArrivesAtOnce) {
    Carousel c(2, 0);
    // Progress worked out as elapsed time over duration would divide by zero here, so arrival must
    // not depend on that quotient.
    c.mover->moveDuration = 0.f;
    c.mover->MoveNext();
    c.t.frames(1, kFrame);
    EXPECT_EQ(c.mover->currentWaypoint(), 1);
    EXPECT_FLOAT_EQ(c.x(), 10.f);
    // A frozen menu (time scale 0) with a zero duration still arrives.
    c.t.world->time().setTimeScale(0.f);
    // From waypoint 1 of two, the next one wraps to 0. Elapsed time stays 0 as well, so this is
    // the 0 / 0 case.
    c.mover->MoveNext();
    c.t.frames(1, kFrame);
    EXPECT_EQ(c.mover->currentWaypoint(), 0);
}
