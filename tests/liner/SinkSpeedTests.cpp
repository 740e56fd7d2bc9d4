// The sink and pitch motions: starting values at the first switch-on, growth per step, and the scene-placed
// members of the family (single dip, bobbing sequence, forward drift, down-axis turn).
#include "gameflow/SceneNames.h"
#include "liner/Fanrotate.h"
#include "liner/FanrotateNeg.h"
#include "liner/SinkSpeed.h"
#include "liner/SinkSpeed2.h"
#include "liner/Sinkspeeddown.h"
#include "platform/GameObject.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::GameObject;

namespace {

constexpr double kStep = 0.02;

struct Liner {
    test::GameWorld t;
    GameObject* root = nullptr;
    SinkSpeed* sink = nullptr;
    Fanrotate* turn = nullptr;

    Liner() {
        // The scene holds both switched off until the hull takes on water.
        root = &t.world->createObject(names::kNorvessa3);
        root->setActive(false);
        sink = &root->addComponent<SinkSpeed>();
        turn = &root->addComponent<Fanrotate>();
        sink->setEnabled(false);
        turn->setEnabled(false);
        root->setActive(true);
    }
    void switchOn() {
        sink->setEnabled(true);
        turn->setEnabled(true);
    }
    void steps(int n) { t.frames(n, kStep); }
};

} // namespace

TEST(SinkSpeed, StaysStillAndUntouchedUntilSwitchedOn) {
    Liner l;
    l.steps(10);
    EXPECT_EQ(l.root->transform().position(), plat::Vec3(0.f));
    EXPECT_FLOAT_EQ(l.sink->SinkSpeed1, 0.f);
    EXPECT_FLOAT_EQ(l.turn->turnspeed, 0.f);
}

TEST(SinkSpeed, FirstSwitchOnReplacesEarlierMarkerValues) {
    Liner l;
    l.sink->ValueSink = 7.4e-8f; // a marker met the sea before the liner took on water
    l.turn->ValueTurn = 1e-5f;
    l.switchOn();
    EXPECT_FLOAT_EQ(l.sink->SinkSpeed1, 3e-8f);
    EXPECT_FLOAT_EQ(l.sink->ValueSink, 4.4e-8f);
    EXPECT_FLOAT_EQ(l.turn->turnspeed, 0.04f);
    EXPECT_FLOAT_EQ(l.turn->ValueTurn, 3e-6f);
    l.steps(10);
    EXPECT_NEAR(l.sink->SinkSpeed1, 3e-8f + 10 * 4.4e-8f, 1e-12);
    EXPECT_NEAR(l.turn->turnspeed, 0.04f + 10 * 3e-6f, 1e-7);
    // A later switch-off and on keeps the running values.
    l.sink->ValueSink = 1.9e-6f;
    l.sink->setEnabled(false);
    l.sink->setEnabled(true);
    EXPECT_FLOAT_EQ(l.sink->ValueSink, 1.9e-6f);
}

TEST(SinkSpeed, SpeedsGrowEachStepAndMoveTheRootInItsOwnFrame) {
    Liner l;
    l.root->transform().setEulerAngles({0.f, 90.f, 0.f}); // its own down is still world down, back is world -x
    l.switchOn();
    l.sink->SinkSpeed1 = 0.f;
    l.sink->ValueSink = 0.5f;
    l.turn->turnspeed = 0.f;
    l.turn->ValueTurn = 10.f;
    l.steps(3);
    // Speeds 0.5, 1, 1.5 over three steps of 0.02 s.
    EXPECT_NEAR(l.root->transform().position().y, -3.f * kStep, 1e-5);
    EXPECT_NEAR(l.root->transform().position().x, 0.f, 1e-5);
    // Turned by (10 + 20 + 30) * 0.02 = 1.2 degrees about its own back axis: its forward stays put.
    const plat::Vec3 fwd = l.root->transform().forward();
    EXPECT_NEAR(fwd.x, 1.f, 1e-5);
    const plat::Vec3 up = l.root->transform().up();
    EXPECT_NEAR(std::asin(std::abs(up.z)) * 180.0 / 3.14159265358979, 1.2, 1e-3);
}

TEST(SinkSpeed2, SingleDipRisesFallsAndComesToRest) {
    test::GameWorld t;
    GameObject& o = t.world->createObject("Stern piece");
    auto& s = o.addComponent<SinkSpeed2>();
    t.frames(1, kStep);
    ASSERT_FALSE(s.MoveALL);
    int rising = 1; // the first frame already stepped once
    float peak = 0.f;
    float yBeforePeakStep = 0.f;
    while (s.onoff && rising < 400) {
        yBeforePeakStep = o.transform().position().y;
        peak = s.Sinkspeed + 0.001f;
        t.frames(1, kStep);
        ++rising;
    }
    EXPECT_NEAR(rising, 200, 1);
    EXPECT_TRUE(s.onoff2);
    // The step that reaches 0.2 moves at the peak and again after the first fall.
    EXPECT_NEAR(s.Sinkspeed, peak - 4e-4f, 1e-6);
    EXPECT_NEAR(o.transform().position().y - yBeforePeakStep, -(peak + s.Sinkspeed) * kStep, 1e-6);

    int falling = 0;
    while (s.onoff2 && falling < 1000) {
        t.frames(1, kStep);
        ++falling;
    }
    EXPECT_NEAR(falling, 500, 2);
    EXPECT_FALSE(s.onoff);
    const plat::Vec3 rest = o.transform().position();
    t.frames(20, kStep);
    EXPECT_EQ(o.transform().position(), rest);
}

TEST(SinkSpeed2, BobbingSequenceFollowsItsTableAndKeepsTheLastValues) {
    test::GameWorld t;
    GameObject& o = t.world->createObject("Bow piece");
    auto& s = o.addComponent<SinkSpeed2>();
    s.MoveALL = true;
    struct At {
        double time;
        float sink, drift;
    };
    // Checkpoints inside each hold of the table (the holds start at 0, 1, 3, 5, 7, 8, 9, 10, 10.6, 15.6,
    // 27.6, 28.6, 29.6, 30.2 and then every 0.6 s to 33.8).
    const At checks[] = {{0.5, 0.05f, 1},  {2, 0.05f, 2},    {4, 0.05f, 3},    {6, 0.05f, 3},  {7.5, 0.05f, 4},
                         {10.3, 0.05f, 5}, {12, 0.05f, 5},   {20, 0.02f, 5},   {28, 0.01f, 4}, {29, 0.01f, 3},
                         {29.9, 0.03f, 2}, {30.5, 0.05f, 2}, {33.5, 0.22f, 2}, {40, 0.25f, 2}};
    double now = 0;
    for (const At& c : checks) {
        const int n = static_cast<int>(std::lround((c.time - now) / kStep));
        t.frames(n, kStep);
        now += n * kStep;
        EXPECT_FLOAT_EQ(s.Sinkspeed, c.sink) << "at " << c.time;
        EXPECT_FLOAT_EQ(s.Adustmentspeed, c.drift) << "at " << c.time;
    }
    EXPECT_EQ(t.lines("BOB").size(), 1u);
    // After the table: every step goes down 0.25 and back 2 / 40 per second.
    const plat::Vec3 before = o.transform().position();
    t.frames(10, kStep);
    const plat::Vec3 d = o.transform().position() - before;
    EXPECT_NEAR(d.y, -0.25f * 10 * kStep, 1e-5);
    EXPECT_NEAR(d.z, -0.05f * 10 * kStep, 1e-5);
}

TEST(Sinkspeeddown, DriftsForwardEverFaster) {
    test::GameWorld t;
    GameObject& o = t.world->createObject("Debris");
    auto& d = o.addComponent<Sinkspeeddown>();
    t.frames(3, kStep);
    EXPECT_NEAR(d.SinkSpeed1, 3e-8f - 3 * 8e-8f, 1e-13);
    // Speeds -5e-8, -1.3e-7, -2.1e-7 along the back axis: forward by their sum times the step.
    EXPECT_NEAR(o.transform().position().z, (5e-8 + 1.3e-7 + 2.1e-7) * kStep, 1e-12);
}

TEST(FanrotateNeg, TurnsAboutItsDownAxisEverFaster) {
    test::GameWorld t;
    GameObject& o = t.world->createObject("Funnel piece");
    auto& f = o.addComponent<FanrotateNeg>();
    t.frames(2, kStep);
    EXPECT_NEAR(f.turnspeed, 0.04f + 2 * 1.2e-5f, 1e-8);
    // About its down axis a positive angle turns forward toward -x.
    const double degrees = (0.04 + 1.2e-5 + 0.04 + 2.4e-5) * kStep;
    EXPECT_NEAR(o.transform().forward().x, -std::sin(degrees * 3.14159265358979 / 180.0), 1e-7);
}
