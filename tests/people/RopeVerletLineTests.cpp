// The verlet rope: settling under gravity, freezing into its object's space, and coming free again.
#include "people/RopeVerletLine.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::GameObject;
using plat::Vec3;

namespace {

constexpr double kStep = 0.02; // one physics step per frame

struct Rope {
    test::GameWorld t;
    GameObject* holder = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    RopeVerletLine* rope = nullptr;

    /// A rope of `points` points hung between two pins 0.4 apart (or with the ends left free).
    explicit Rope(int points = 5, bool pinStart = true, bool pinEnd = true, float length = 0.5f) {
        plat::World& w = *t.world;
        holder = &w.createObject("Ship");
        a = &w.createObject("Pin A");
        a->transform().setPosition(Vec3(-0.2f, 1.f, 0.f));
        b = &w.createObject("Pin B");
        b->transform().setPosition(Vec3(0.2f, 1.f, 0.f));
        GameObject& o = w.createObject("Cable");
        o.setActive(false);
        o.transform().setParent(&holder->transform(), false);
        o.transform().setLocalPosition(Vec3(0.f, 1.f, 0.f));
        rope = &o.addComponent<RopeVerletLine>();
        rope->points = points;
        rope->totalLength = length;
        rope->lineWidth = 0.01f;
        if (pinStart) rope->start = a->transform();
        if (pinEnd) rope->end = b->transform();
        o.setActive(true);
    }
    void run(double seconds) { t.frames(static_cast<int>(seconds / kStep + 0.5), kStep); }
    plat::LineRenderer& line() const { return *rope->gameObject().getComponent<plat::LineRenderer>(); }
    Vec3 worldPoint(int i) const { return line().worldPosition(i); }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

TEST(RopeVerletLine, SagsUnderGravityBetweenItsPinsThenFreezesAndRidesWithItsObject) {
    Rope r;
    ASSERT_EQ(r.line().positionCount(), 5); // a line was added, laid straight between the pins
    EXPECT_TRUE(r.line().useWorldSpace);
    EXPECT_FLOAT_EQ(r.line().startWidth, 0.01f);
    EXPECT_NEAR(r.worldPoint(2).y, 1.f, 1e-6f);
    r.run(4.9);
    EXPECT_FALSE(r.rope->frozen());
    const Vec3 sag = r.worldPoint(2);
    EXPECT_LT(sag.y, 0.95f); // 0.5 of rope over a 0.4 gap hangs well below the pins
    EXPECT_NEAR(sag.x, 0.f, 1e-3f);
    EXPECT_EQ(r.worldPoint(0), r.a->transform().position());
    EXPECT_EQ(r.worldPoint(4), r.b->transform().position());
    // The segments keep their rest length of 0.125.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(plat::distance(r.worldPoint(i), r.worldPoint(i + 1)), 0.125f, 2e-3f);

    r.run(0.2); // past 5 s: the settling stops and the rope freezes at the next step
    ASSERT_TRUE(r.rope->frozen());
    EXPECT_FALSE(r.line().useWorldSpace);
    EXPECT_FALSE(r.rope->enabled()); // a frozen rope takes no step calls at all
    const Vec3 before = r.worldPoint(2);
    r.holder->transform().setPosition(Vec3(3.f, -0.5f, 1.f));
    r.run(1.0);
    EXPECT_NEAR(plat::distance(r.worldPoint(2), before + Vec3(3.f, -0.5f, 1.f)), 0.f, 1e-5f);
}

TEST(RopeVerletLine, SetFreeItReturnsToWorldSpaceWithoutVelocityAndSimulatesForGood) {
    Rope r;
    r.run(5.5);
    ASSERT_TRUE(r.rope->frozen());
    r.holder->transform().setPosition(Vec3(0.f, 0.2f, 0.f)); // the ship rose; the pins stayed
    const Vec3 carried = r.worldPoint(2);
    r.rope->EnableRopeSimulation();
    EXPECT_FALSE(r.rope->frozen());
    EXPECT_TRUE(r.rope->enabled());
    EXPECT_TRUE(r.line().useWorldSpace);
    EXPECT_NEAR(plat::distance(r.rope->pointPositions()[2], carried), 0.f, 1e-5f); // same place, now in world space
    r.run(8.0);
    EXPECT_FALSE(r.rope->frozen()); // nothing freezes it again
    EXPECT_LT(r.worldPoint(2).y, 0.95f);

    // Set free while already free: the points stay, only the velocities go.
    const Vec3 p = r.rope->pointPositions()[2];
    r.rope->EnableRopeSimulation();
    EXPECT_EQ(r.rope->pointPositions()[2], p);
}

TEST(RopeVerletLine, SetFreeWhileStillSettlingItIsNotFrozenByTheEndOfTheSettlingTime) {
    // A cable that snaps in its first seconds must keep following its flying end.
    Rope r;
    r.run(2.0);
    r.rope->EnableRopeSimulation();
    r.run(6.0);
    EXPECT_FALSE(r.rope->frozen());
    EXPECT_TRUE(r.rope->simulateRope);
    r.b->transform().setPosition(Vec3(0.2f, 0.5f, 0.f));
    r.run(0.1);
    EXPECT_NEAR(plat::distance(r.worldPoint(4), Vec3(0.2f, 0.5f, 0.f)), 0.f, 1e-5f); // the end follows its pin
}

TEST(RopeVerletLine, AFreePointMovesByItsVerletVelocityPlusGravity) {
    Rope r(3);
    r.rope->StopCuluculation();
    r.rope->damping = 0.5f;
    r.rope->gravity = Vec3(0.f, -10.f, 0.f);
    // Middle point at rest at (0, 1, 0); one step of 0.1 s moves it by g dt² = -0.1.
    r.rope->SimulateVerlet(0.1f);
    EXPECT_NEAR(r.rope->pointPositions()[1].y, 0.9f, 1e-6f);
    // Its verlet velocity (-0.1 a step) is halved by the damping, plus gravity again.
    r.rope->SimulateVerlet(0.1f);
    EXPECT_NEAR(r.rope->pointPositions()[1].y, 0.9f - 0.05f - 0.1f, 1e-6f);
    EXPECT_EQ(r.rope->pointPositions()[0], r.a->transform().position()); // pinned ends take their pins
}

TEST(RopeVerletLine, TwoPinnedPointsOnlyRepin) {
    Rope r(2, true, true, 1.f); // rest length 1 over a 0.4 gap: nothing to pull, the pins hold
    r.a->transform().setPosition(Vec3(-0.3f, 1.f, 0.f));
    r.rope->SatisfyConstraints();
    EXPECT_EQ(r.rope->pointPositions()[0], Vec3(-0.3f, 1.f, 0.f));
    EXPECT_EQ(r.rope->pointPositions()[1], Vec3(0.2f, 1.f, 0.f));
}

TEST(RopeVerletLine, FewerThanTwoPointsBecomeTwoAndUnpinnedEndsHangFromItsOwnPlace) {
    Rope r(1, false, false, 0.4f);
    ASSERT_EQ(r.rope->points, 2);
    ASSERT_EQ(r.rope->pointPositions().size(), 2u);
    EXPECT_EQ(r.rope->pointPositions()[0], Vec3(0.f, 1.2f, 0.f));
    EXPECT_EQ(r.rope->pointPositions()[1], Vec3(0.f, 0.8f, 0.f));
    r.run(1.0);
    EXPECT_LT(r.rope->pointPositions()[1].y, 0.f); // free ends fall
}

TEST(RopeVerletLine, ADestroyedPinReadsAsAFreeEnd) {
    Rope r;
    r.run(1.0);
    r.t.world->destroy(r.b);
    r.run(1.0);
    const auto& pts = r.rope->pointPositions();
    for (const Vec3& p : pts) EXPECT_TRUE(finite(p));
    EXPECT_EQ(pts.front(), r.a->transform().position());
    EXPECT_LT(pts.back().y, 0.7f); // swinging below pin A, on its rope's length
    EXPECT_LE(plat::distance(pts.back(), pts.front()), 0.5f + 1e-3f);
}
