// Boats and swimmers on the water: the target marker, heading and speed, height, the stop, and the seated figures.
#include "people/LifeBoatOnWater.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Rigidbody.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::GameObject;
using plat::Vec3;

namespace {

constexpr double kFrame = 0.02;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(plat::Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct Sea {
    test::GameWorld t;
    explicit Sea(std::vector<double> draws = {}) {
        if (draws.empty()) t.world->random().setSeed(5);
        else t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::move(draws)));
    }
    GameObject& marker(const char* name, const char* tag, Vec3 at) {
        GameObject& m = t.world->createObject(name);
        m.setTag(tag);
        m.transform().setPosition(at);
        return m;
    }
    /// An inactive floater; `launch` switches it on as the release does.
    LifeBoatOnWater& floater(const char* name, Vec3 at) {
        GameObject& o = t.world->createObject(name);
        o.setActive(false);
        o.transform().setPosition(at);
        return o.addComponent<LifeBoatOnWater>();
    }
    void launch(LifeBoatOnWater& b) {
        b.gameObject().setActive(true);
        t.frames(1, kFrame);
    }
    void run(double seconds) { t.frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
};

} // namespace

TEST(LifeBoatOnWater, ABoatHeadsForTheNearestMarkerOfItsTagEasesToTheWaterAndStopsAfter190Seconds) {
    Sea s;
    s.marker("Far", "TAGB", Vec3(0.f, 0.f, -6.f));
    GameObject& near = s.marker("Near", "TAGB", Vec3(3.f, 0.f, 0.f));
    s.marker("Other tag", "TAG", Vec3(0.f, 0.f, 0.5f));
    LifeBoatOnWater& boat = s.floater("Boat", Vec3(0.f, 0.1f, 0.f));
    auto& body = boat.gameObject().addComponent<plat::Rigidbody>();
    boat.GOTOTAG = "TAGB";
    boat.offsetRadius = 0.f; // straight at the marker
    s.launch(boat);
    ASSERT_EQ(boat.target(), &near.transform());
    EXPECT_FLOAT_EQ(boat.maxSpeed, 0.3f);
    EXPECT_FLOAT_EQ(boat.turnSpeed, 0.1f);
    EXPECT_FLOAT_EQ(boat.DisableTime, 190.f);
    EXPECT_GE(boat.speedMultiplier, 0.01f);
    EXPECT_LE(boat.speedMultiplier, 0.025f);
    EXPECT_GE(boat.offsetTimer(), 4.f);
    EXPECT_LE(boat.offsetTimer(), 9.f);
    s.run(1.9);
    EXPECT_FALSE(body.isKinematic);
    s.run(0.2);
    EXPECT_TRUE(body.isKinematic); // 2 s after the set-up
    EXPECT_NEAR(boat.currentSpeed(), 0.3f * (1.f - std::exp(-2.1f / 4.f)), 0.01f);
    EXPECT_NEAR(boat.transform().position().y, -0.0525f, 0.01f);

    s.run(186.0);
    const Vec3 p = boat.transform().position();
    EXPECT_GT(p.x, 0.4f); // well on its way to the near marker
    EXPECT_NEAR(p.z, 0.f, 0.05f);
    EXPECT_NEAR(p.y, -0.0525f, 1e-4f);
    EXPECT_TRUE(boat.enabled());
    s.run(2.0);
    EXPECT_FALSE(boat.enabled()); // switched off at 190 s, where it is
    const Vec3 stopped = boat.transform().position();
    s.run(5.0);
    EXPECT_EQ(boat.transform().position(), stopped);
}

TEST(LifeBoatOnWater, MarkersAtTheSameDistanceGoToTheFirstFoundForGood) {
    Sea s;
    GameObject& first = s.marker("First", "TAGR", Vec3(2.f, 0.f, 0.f));
    GameObject& second = s.marker("Second", "TAGR", Vec3(-2.f, 0.f, 0.f));
    LifeBoatOnWater& boat = s.floater("Boat", Vec3(0.f));
    boat.GOTOTAG = "TAGR";
    s.launch(boat);
    EXPECT_EQ(boat.target(), &first.transform());
    second.transform().setPosition(Vec3(-0.1f, 0.f, 0.f)); // nearer now, but the choice is made
    s.run(1.0);
    EXPECT_EQ(boat.target(), &first.transform());
}

TEST(LifeBoatOnWater, ASwimmerDrawsItsMarkerTagAndSwimsSlowlyFor90Seconds) {
    struct Case {
        double draw;
        const char* tag;
    } cases[] = {{0, "TAGF"}, {1, "TAG"}, {2, "TAGR"}, {3, "TAGB"}, {4, "TAGF"}};
    for (const Case& c : cases) {
        // Draws: first offset time, boat speed, swimmer speed, the tag, then the offset and its time.
        Sea s({5.0, 0.02, 0.003, c.draw, 0.0, 0.0, 10.0});
        LifeBoatOnWater& swimmer = s.floater("Swimmer", Vec3(0.f, -0.11f, 0.f));
        swimmer.Swimmer = true;
        swimmer.GOTOTAG = "TAGF"; // the scene's own tag, kept on a draw of 0
        s.launch(swimmer);
        EXPECT_EQ(swimmer.RTag, static_cast<int>(c.draw));
        EXPECT_EQ(swimmer.GOTOTAG, c.tag) << c.draw;
        EXPECT_FLOAT_EQ(swimmer.DisableTime, 90.f);
        EXPECT_FLOAT_EQ(swimmer.speedMultiplier, 0.003f);
    }

    Sea s;
    GameObject& mark = s.marker("Mark", "TAG", Vec3(0.f, 0.f, 1.f));
    s.marker("Mark R", "TAGR", Vec3(0.f, 0.f, 1.f));
    s.marker("Mark B", "TAGB", Vec3(0.f, 0.f, 1.f));
    s.marker("Mark F", "TAGF", Vec3(0.f, 0.f, 1.f));
    LifeBoatOnWater& swimmer = s.floater("Swimmer", Vec3(0.f, -0.11f, 0.f));
    swimmer.Swimmer = true;
    swimmer.GOTOTAG = "TAG";
    swimmer.offsetRadius = 0.f;
    s.launch(swimmer);
    ASSERT_NE(swimmer.target(), nullptr);
    EXPECT_EQ(swimmer.target()->position(), mark.transform().position());
    s.run(89.0);
    const Vec3 p = swimmer.transform().position();
    EXPECT_GT(p.z, 0.03f); // 90 s at 0.3 × [0.0024, 0.0045] a second: a few hundredths
    EXPECT_LT(p.z, 0.13f);
    EXPECT_TRUE(swimmer.enabled());
    s.run(1.1);
    EXPECT_FALSE(swimmer.enabled());
}

TEST(LifeBoatOnWater, TheBoostFallsLinearlyToOne) {
    Sea s;
    s.marker("Mark", "TAG", Vec3(5.f, 0.f, 0.f));
    LifeBoatOnWater& boat = s.floater("Boat", Vec3(0.f));
    boat.GOTOTAG = "TAG";
    boat.startSpeedBoost = true;
    s.launch(boat);
    s.run(3.0 - 0.02);                             // the first step came with the launch frame
    EXPECT_NEAR(boat.currentBoost(), 1.5f, 0.01f); // half of the 6 s gone: half of the extra 1 left
    s.run(3.1);
    EXPECT_FLOAT_EQ(boat.currentBoost(), 1.f);

    LifeBoatOnWater& plain = s.floater("Plain", Vec3(0.f));
    plain.GOTOTAG = "TAG";
    s.launch(plain);
    EXPECT_FLOAT_EQ(plain.currentBoost(), 1.f);
}

TEST(LifeBoatOnWater, OffsetsChangeFirstAfterFourToNineSecondsThenEverySixToFifteen) {
    // Draws: first offset time 5; boat speed; the offset (x, z) and its next time 10; the next offset, 12.
    Sea s({5.0, 0.02, 1.0, -1.0, 10.0, 0.5, 0.25, 12.0});
    s.marker("Mark", "TAG", Vec3(5.f, 0.f, 0.f));
    LifeBoatOnWater& boat = s.floater("Boat", Vec3(0.f));
    boat.GOTOTAG = "TAG";
    s.launch(boat);
    EXPECT_EQ(boat.targetOffset(), Vec3(1.f, 0.f, -1.f));
    EXPECT_FLOAT_EQ(boat.offsetChangeTime, 10.f);
    s.run(4.9);
    EXPECT_EQ(boat.targetOffset(), Vec3(1.f, 0.f, -1.f));
    s.run(0.2);
    EXPECT_EQ(boat.targetOffset(), Vec3(0.5f, 0.f, 0.25f));
    EXPECT_NEAR(boat.offsetTimer(), 12.f - 0.12f, 0.05f); // the new interval, drawn with the new offset
}

TEST(LifeBoatOnWater, WithoutAMarkerNothingMovesButTheStopStillComes) {
    Sea s;
    LifeBoatOnWater& boat = s.floater("Boat", Vec3(0.f, 0.2f, 0.f));
    boat.GOTOTAG = "TAGB";
    s.launch(boat);
    EXPECT_EQ(boat.target(), nullptr);
    s.run(190.0);
    EXPECT_EQ(boat.transform().position(), Vec3(0.f, 0.2f, 0.f));
    EXPECT_FALSE(boat.enabled());
}

TEST(LifeBoatOnWater, AimsStraightUpOrDownAndOddModelAxesGiveValidHeadings) {
    const Vec3 x(1.f, 0.f, 0.f);
    // Straight up, nearly straight down, and at the aim point itself.
    for (Vec3 look : {Vec3(0.f, 1.f, 0.f), plat::normalizedOrZero(Vec3(1e-5f, -1.f, 0.f)), Vec3(0.f)}) {
        const plat::Quat q = LifeBoatOnWater::headingRotation(look, x, plat::identityQuat());
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_NEAR((q * x).y, 0.f, 1e-4f); // it stays level
    }
    // A zero or a backward model axis still yields a proper rotation.
    for (Vec3 axis : {Vec3(0.f), Vec3(0.f, 0.f, -1.f)}) {
        const plat::Quat q = LifeBoatOnWater::headingRotation(Vec3(1.f, 0.f, 0.f), axis, plat::identityQuat());
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    }
    // A swimmer right under its marker keeps finite values and no body to make kinematic is no fault.
    Sea s;
    s.marker("Mark", "TAG", Vec3(0.f, 1.f, 0.f));
    LifeBoatOnWater& swimmer = s.floater("Swimmer", Vec3(0.f));
    swimmer.GOTOTAG = "TAG";
    swimmer.offsetRadius = 0.f;
    swimmer.modelForwardAxis = Vec3(0.f);
    s.launch(swimmer);
    s.run(3.0);
    EXPECT_TRUE(finite(swimmer.transform().position()));
    EXPECT_TRUE(finite(swimmer.transform().rotation()));
}

TEST(LifeBoatOnWater, ABoatDressesItsFiguresAndSeatsOrStillsThem) {
    // Draws: offset time, speed; offset x, z, time; figure 1: mesh index 0, pose draw 1 (seated); the absent
    // entry's pose draw; figure 2: mesh index 1, pose draw 2 (animator off).
    Sea s({5.0, 0.02, 0.0, 0.0, 10.0, 0.0, 1.0, 1.0, 1.0, 2.0});
    auto meshA = std::make_shared<plat::Mesh>();
    meshA->name = "Body.A";
    auto meshL = std::make_shared<plat::Mesh>();
    meshL->name = "Rower.2L";
    LifeBoatOnWater& boat = s.floater("Boat", Vec3(0.f));
    auto figure = [&](const char* name) -> GameObject& {
        GameObject& f = s.t.world->createObject(name);
        f.addComponent<plat::Animator>();
        s.t.world->createObject(name + std::string(""), &f.transform()).addComponent<plat::SkinnedMeshRenderer>();
        return f;
    };
    GameObject& one = figure("Rower.1");
    GameObject& two = figure("Rower.2");
    boat.Passengers = {&one, nullptr, &two};
    boat.skinMeshes = {meshA, meshL};
    s.launch(boat);
    EXPECT_EQ(one.getComponentInChildren<plat::SkinnedMeshRenderer>()->sharedMesh, meshA);
    EXPECT_EQ(one.getComponent<plat::Animator>()->getInteger("StatusMode"), 7);
    EXPECT_TRUE(one.getComponent<plat::Animator>()->enabled());
    EXPECT_EQ(two.getComponentInChildren<plat::SkinnedMeshRenderer>()->sharedMesh, meshL); // named after it + "L"
    EXPECT_FALSE(two.getComponent<plat::Animator>()->enabled());
}
