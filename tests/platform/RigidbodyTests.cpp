// Rigid bodies on Bullet: drag, gravity, force modes, teleports, the kinematic switch, spin limits and sweeps.
#include "platform/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using plat::ForceMode;
using plat::GameObject;
using plat::Rigidbody;
using plat::Vec3;
using test::PhysicsWorld;

namespace {

constexpr float kDt = 0.02f;

/// A free sphere (radius 0.5) without gravity or drag, far from everything.
Rigidbody& freeBall(PhysicsWorld& t, float mass = 1.f) {
    auto& o = t.object("Ball", Vec3(0, 10, 0));
    auto& rb = t.body(o, false, false);
    rb.mass = mass;
    rb.drag = 0;
    rb.angularDrag = 0;
    t.sphere(o);
    return rb;
}

TEST(RigidbodyDrag, EachStepDividesVelocityByOnePlusDragTimesStep) {
    struct Case {
        float drag;
        bool angular;
    };
    for (Case c : {Case{1, false}, Case{18, false}, Case{1, true}, Case{18, true}}) {
        SCOPED_TRACE(std::to_string(c.drag) + (c.angular ? " angular" : " linear"));
        PhysicsWorld t;
        Rigidbody& rb = freeBall(t);
        if (c.angular) {
            rb.angularDrag = c.drag;
            rb.setAngularVelocity(Vec3(0, 10, 0));
        } else {
            rb.drag = c.drag;
            rb.setVelocity(Vec3(10, 0, 0));
        }
        const int n = 25;
        t.steps(n);
        float expected = 10.f * std::pow(1.f / (1.f + c.drag * kDt), static_cast<float>(n));
        float got = c.angular ? rb.angularVelocity().y : rb.velocity().x;
        EXPECT_NEAR(got, expected, expected * 1e-4f);
    }
}

TEST(RigidbodyDrag, FallingBodyReachesGravityOverDrag) {
    PhysicsWorld t;
    Rigidbody& rb = freeBall(t);
    rb.useGravity = true;
    rb.drag = 18;
    t.steps(200);
    EXPECT_NEAR(rb.velocity().y, -9.81f / 18.f, 1e-3f);
    EXPECT_FALSE(rb.isSleeping());
}

TEST(RigidbodyForces, ForceModesChangeVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        bool torque;
        float expected; // change of the x velocity, or of the y angular velocity
    };
    // Mass 2, a sphere of radius 0.5: inertia 2/5 · 2 · 0.25 = 0.2. Force (4, 0, 0), torque (0, 1, 0).
    const Case cases[] = {
        {ForceMode::Force, false, 4 * kDt / 2},   {ForceMode::Acceleration, false, 4 * kDt},
        {ForceMode::Impulse, false, 4.f / 2},     {ForceMode::VelocityChange, false, 4},
        {ForceMode::Force, true, 1 * kDt / 0.2f}, {ForceMode::Acceleration, true, 1 * kDt},
        {ForceMode::Impulse, true, 1 / 0.2f},     {ForceMode::VelocityChange, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.torque ? " torque" : " force"));
        PhysicsWorld t;
        Rigidbody& rb = freeBall(t, 2.f);
        if (c.torque) rb.addTorque(Vec3(0, 1, 0), c.mode);
        else rb.addForce(Vec3(4, 0, 0), c.mode);
        EXPECT_EQ(rb.velocity(), Vec3(0.f)); // forces act in the step
        t.steps(1);
        float got = c.torque ? rb.angularVelocity().y : rb.velocity().x;
        EXPECT_NEAR(got, c.expected, std::fabs(c.expected) * 1e-4f);
        t.steps(1); // applied once only
        EXPECT_NEAR(c.torque ? rb.angularVelocity().y : rb.velocity().x, c.expected, std::fabs(c.expected) * 1e-4f);
    }
}

TEST(RigidbodyForces, RelativeForcesTurnWithTheBodyAndOffCentreForcesSpinIt) {
    PhysicsWorld t;
    Rigidbody& rb = freeBall(t, 2.f);
    rb.transform().setRotation(plat::angleAxis(90.f, plat::kUp)); // its forward is world right
    rb.addRelativeForce(Vec3(0, 0, 4), ForceMode::VelocityChange);
    rb.addRelativeTorque(Vec3(0, 0, 1), ForceMode::VelocityChange);
    t.steps(1);
    EXPECT_NEAR(glm::distance(rb.velocity(), Vec3(4, 0, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(rb.angularVelocity(), Vec3(1, 0, 0)), 0.f, 1e-4f);

    PhysicsWorld u;
    Rigidbody& b = freeBall(u, 2.f);
    // An impulse (0, 0, 2) one metre to the right of the centre: Δv = (0, 0, 1), Δω = I⁻¹ (r × F) = (0, -10, 0).
    b.addForceAtPosition(Vec3(0, 0, 2), b.transform().position() + Vec3(1, 0, 0), ForceMode::Impulse);
    u.steps(1);
    EXPECT_NEAR(glm::distance(b.velocity(), Vec3(0, 0, 1)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(b.angularVelocity(), Vec3(0, -10, 0)), 0.f, 1e-3f);

    PhysicsWorld w;
    Rigidbody& f = freeBall(w, 2.f);
    f.freezeRotation = true;
    f.addForceAtPosition(Vec3(0, 0, 2), f.transform().position() + Vec3(1, 0, 0), ForceMode::Impulse);
    w.steps(5);
    EXPECT_EQ(f.angularVelocity(), Vec3(0.f));
    EXPECT_NEAR(f.velocity().z, 1.f, 1e-4f);
}

TEST(RigidbodyForces, NonFiniteInputIsLoggedAndIgnored) {
    PhysicsWorld t;
    Rigidbody& rb = freeBall(t);
    float nan = std::nanf("");
    rb.addForce(Vec3(nan, 0, 0));
    rb.setVelocity(Vec3(0, nan, 0));
    rb.addForceAtPosition(Vec3(1, 0, 0), Vec3(nan));
    rb.mass = -3; // counts as the least mass, never as a static body
    t.steps(2);
    EXPECT_EQ(rb.velocity(), Vec3(0.f));
    EXPECT_EQ(rb.transform().position(), Vec3(0, 10, 0));
    EXPECT_TRUE(t.log.contains("non-finite force"));
    EXPECT_TRUE(t.log.contains("non-finite velocity"));
    rb.useGravity = true;
    t.steps(1);
    EXPECT_LT(rb.velocity().y, 0.f);
}

TEST(RigidbodyMotion, BodyMovedByCodeIsTeleportedAndKeepsItsVelocity) {
    PhysicsWorld t;
    Rigidbody& rb = freeBall(t);
    rb.setVelocity(Vec3(1, 0, 0));
    t.steps(5);
    EXPECT_NEAR(rb.transform().position().x, 5 * kDt, 1e-5f);
    rb.transform().setPosition(Vec3(10, 5, 0));
    t.steps(1);
    EXPECT_NEAR(glm::distance(rb.transform().position(), Vec3(10 + kDt, 5, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(rb.velocity(), Vec3(1, 0, 0)), 0.f, 1e-6f);
}

// A torque turns a body through its inertia as it lies now, also after code turned it between steps.
TEST(RigidbodyForces, TorqueOnABodyTurnedByCodeGoesThroughItsTurnedInertia) {
    PhysicsWorld t;
    auto& o = t.object("Plank", Vec3(0, 10, 0));
    auto& rb = t.body(o, false, false);
    rb.angularDrag = 0;
    t.box(o, Vec3(1, 2, 4));
    t.steps(2);
    const float iy = (1.f + 16.f) / 12.f, iz = (1.f + 4.f) / 12.f; // kg·m², about its own y and z
    rb.addTorque(Vec3(0, 1, 0));
    t.steps(1);
    EXPECT_NEAR(rb.angularVelocity().y, kDt / iy, 1e-4f);
    rb.setAngularVelocity(Vec3(0.f));
    o.transform().setRotation(glm::angleAxis(glm::radians(90.f), Vec3(1, 0, 0))); // its z now lies along -y
    rb.addTorque(Vec3(0, 1, 0));
    t.steps(1);
    EXPECT_NEAR(rb.angularVelocity().y, kDt / iz, 1e-4f);
}

TEST(RigidbodyMotion, KinematicBodiesFollowOnlyTheirTransformAndCanBeSwitched) {
    PhysicsWorld t;
    auto& o = t.object("Crate", Vec3(0, 5, 0));
    Rigidbody& rb = t.body(o, true);
    t.box(o);
    rb.addForce(Vec3(0, 1000, 0), ForceMode::VelocityChange);
    t.steps(10);
    EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0));
    rb.isKinematic = false;
    t.steps(10);
    EXPECT_LT(o.transform().position().y, 4.9f);
    rb.isKinematic = true;
    Vec3 held = o.transform().position();
    t.steps(10);
    EXPECT_EQ(o.transform().position(), held);
}

// A body asleep on a floor (or hovering without gravity) is left alone by Bullet until something wakes it:
// every change that takes its support away, or pulls it, must.
TEST(RigidbodySleep, SleepingBodyFallsWhenItsSupportOrPullChanges) {
    struct Case {
        const char* name;
        bool hovering; // no gravity and no floor under it
        std::function<void(PhysicsWorld&, GameObject& ball, GameObject& floor)> change;
    };
    const Case cases[] = {
        {"gravity switched on", true,
         [](PhysicsWorld&, GameObject& ball, GameObject&) { ball.getComponent<Rigidbody>()->useGravity = true; }},
        {"the floor's layer no longer meets the ball's", false,
         [](PhysicsWorld&, GameObject&, GameObject& floor) { floor.setLayer(3); }},
        {"the ball's layer no longer meets the floor's", false,
         [](PhysicsWorld&, GameObject& ball, GameObject&) { ball.setLayer(3); }},
        {"the layer matrix parts them", false,
         [](PhysicsWorld& t, GameObject&, GameObject&) { t.physics().setLayerCollision(0, 0, false); }},
        {"the floor switched off", false,
         [](PhysicsWorld&, GameObject&, GameObject& floor) {
             floor.getComponent<plat::BoxCollider>()->setEnabled(false);
         }},
        {"the floor made a trigger", false,
         [](PhysicsWorld&, GameObject&, GameObject& floor) {
             floor.getComponent<plat::BoxCollider>()->isTrigger = true;
         }},
        {"the floor moved away", false,
         [](PhysicsWorld&, GameObject&, GameObject& floor) { floor.transform().setPosition(Vec3(0, -3, 0)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PhysicsWorld t;
        t.physics().setLayerCollision(0, 3, false);
        auto& floor = t.object("Floor", Vec3(0, k.hovering ? -10.f : -0.5f, 0));
        t.box(floor, Vec3(4, 1, 4));
        auto& ball = t.object("Ball", Vec3(0, 0.5f, 0));
        Rigidbody& rb = t.body(ball, false, !k.hovering);
        t.sphere(ball);
        t.steps(250);
        ASSERT_TRUE(rb.isSleeping());
        ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
        k.change(t, ball, floor);
        t.steps(20);
        EXPECT_FALSE(rb.isSleeping());
        EXPECT_LT(ball.transform().position().y, 0.f);
    }
}

// A falling body taken hold of (made kinematic) and let go again starts from rest, not with the speed it had
// when it was taken; a velocity that code gives it while it is held is the one it starts with.
TEST(RigidbodyMotion, BodyLetGoAfterBeingHeldStartsFromRestOrFromTheVelocityGivenWhileHeld) {
    for (bool given : {false, true}) {
        SCOPED_TRACE(given ? "a velocity given while held" : "let go as it was");
        PhysicsWorld t;
        auto& o = t.object("Crate", Vec3(0, 50, 0));
        Rigidbody& rb = t.body(o);
        t.box(o);
        t.steps(50);
        ASSERT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
        rb.isKinematic = true;
        t.steps(10);
        const float heldAt = o.transform().position().y;
        if (given) rb.setVelocity(Vec3(3, 0, 0));
        t.steps(10);
        EXPECT_EQ(o.transform().position().y, heldAt);
        rb.isKinematic = false;
        t.steps(1);
        const Vec3 start = given ? Vec3(3, 0, 0) : Vec3(0.f);
        EXPECT_NEAR(glm::distance(rb.velocity(), start + Vec3(0, -9.81f * kDt, 0)), 0.f, 1e-4f);
        EXPECT_NEAR(o.transform().position().y, heldAt - 9.81f * kDt * kDt, 1e-4f);
    }
}

TEST(RigidbodyMotion, KinematicBodyPushesDynamicOnes) {
    PhysicsWorld t;
    auto& pusher = t.object("Pusher", Vec3(-2, 0.5f, 0));
    t.body(pusher, true);
    t.box(pusher);
    auto& crate = t.object("Crate", Vec3(0, 0.5f, 0));
    t.body(crate, false, false);
    t.box(crate);
    for (int i = 0; i < 50; ++i) {
        pusher.transform().translate(Vec3(0.05f, 0, 0), plat::Space::World);
        t.steps(1);
    }
    EXPECT_GT(crate.transform().position().x, 1.f);
}

TEST(RigidbodyMotion, AngularSpeedIsClampedToItsMaximum) {
    struct Case {
        float maximum, set, expected;
    };
    for (Case c : {Case{50, 100, 50}, Case{1000, 600, 600}}) {
        PhysicsWorld t;
        Rigidbody& rb = freeBall(t);
        rb.maxAngularVelocity = c.maximum;
        rb.setAngularVelocity(Vec3(0, c.set, 0));
        t.steps(3);
        EXPECT_NEAR(rb.angularVelocity().y, c.expected, c.expected * 1e-4f);
    }
}

TEST(RigidbodyMotion, SmallFastBodyDoesNotPassThroughAThinWall) {
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        PhysicsWorld t;
        auto& wall = t.object("Wall");
        t.box(wall, Vec3(0.02f, 2, 2));
        auto& o = t.object("Pellet", Vec3(-1, 0, 0));
        Rigidbody& rb = t.body(o, false, false);
        rb.continuousCollision = continuous;
        t.sphere(o, 0.05f);
        rb.setVelocity(Vec3(100, 0, 0)); // 2 m a step
        t.steps(10);
        // Without the sweep it would pass (this shows the test can fail).
        EXPECT_EQ(o.transform().position().x < 0.f, continuous);
    }
}

TEST(RigidbodyMotion, BodyAddedAtRunTimeTakesTheCollidersBelowItAndLetsGoWhenRemoved) {
    PhysicsWorld t;
    t.box(t.object("Ground", Vec3(0, -0.5f, 0)), Vec3(10, 1, 10));
    auto& crate = t.object("Crate", Vec3(0, 3, 0));
    auto& lid = t.object("Lid", Vec3(0, 3.6f, 0), &crate.transform());
    t.box(crate);
    t.box(lid, Vec3(1, 0.2f, 1));
    t.steps(5);
    EXPECT_EQ(crate.transform().position().y, 3.f); // static so far
    Rigidbody& rb = t.body(crate);
    t.steps(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(lid.transform().position().y, 1.1f, 0.05f);
    EXPECT_TRUE(t.physics().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
    t.world->destroy(&rb);
    t.steps(1);
    EXPECT_EQ(t.bullet->bodyCount(), 0);
    auto hit = t.physics().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Lid");
    EXPECT_FALSE(hit->body);
}

TEST(RigidbodyMotion, NestedBodiesWriteTheirOwnWorldPoses) {
    PhysicsWorld t;
    auto& parent = t.object("Parent", Vec3(0, 10, 0));
    Rigidbody& a = freeBall(t);
    a.gameObject().transform().setParent(&parent.transform());
    auto& p = t.body(parent, false, false);
    p.setVelocity(Vec3(1, 0, 0));
    a.setVelocity(Vec3(0, 0, 2));
    t.steps(10);
    EXPECT_NEAR(glm::distance(parent.transform().position(), Vec3(10 * kDt, 10, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(a.transform().position(), Vec3(0, 10, 20 * kDt)), 0.f, 1e-4f);
}

// A body whose step leaves the range of floats, or whose box grows past what Bullet simulates, is put back
// where it was, at rest, and simulated on from there; the others move on as they would. Both ways of writing
// poses back: all bodies at one depth, and one under a plain parent.
TEST(RigidbodyMotion, BodyThatLeavesTheRangeIsPutBackAndSimulatedOn) {
    struct Case {
        const char* name;
        bool nested;
        float push; // given twice as a change of speed
    };
    for (const Case& k : {Case{"overflow, one depth", false, 3e38f}, Case{"overflow, nested", true, 3e38f},
                          Case{"huge box, one depth", false, 1e9f}, Case{"huge box, nested", true, 1e9f}}) {
        SCOPED_TRACE(k.name);
        PhysicsWorld t;
        t.watch.allow("left the simulation's range");
        Rigidbody& lost = freeBall(t);
        if (k.nested) lost.transform().setParent(&t.object("Holder").transform());
        auto& other = t.object("Other", Vec3(0, 10, -5)); // off the lost body's way
        Rigidbody& mate = t.body(other, false, false);
        t.sphere(other);
        lost.setVelocity(Vec3(1, 0, 0));
        mate.setVelocity(Vec3(0, 0, -1));
        t.steps(3);
        const Vec3 was = lost.transform().position();
        lost.addForce(Vec3(k.push, 0, 0), ForceMode::VelocityChange);
        lost.addForce(Vec3(k.push, 0, 0), ForceMode::VelocityChange);
        auto warnings = [&t] {
            int n = 0;
            for (const std::string& l : t.lines()) n += l.find("left the simulation's range") != std::string::npos;
            return n;
        };
        t.steps(1);
        EXPECT_EQ(warnings(), 1);
        EXPECT_TRUE(t.log.contains("Rigidbody on '" + lost.gameObject().path() +
                                   "' left the simulation's range; it is put back"));
        EXPECT_EQ(lost.transform().position(), was);
        EXPECT_EQ(lost.velocity(), Vec3(0.f));
        EXPECT_FALSE(lost.isSleeping());
        EXPECT_NEAR(glm::distance(other.transform().position(), Vec3(0, 10, -5 - 4 * kDt)), 0.f, 1e-5f);
        // It takes part again: gravity pulls it, and no further warning comes.
        lost.useGravity = true;
        t.steps(5);
        EXPECT_LT(lost.transform().position().y, was.y);
        EXPECT_NEAR(lost.transform().position().x, was.x, 1e-6f);
        EXPECT_EQ(warnings(), 1);
    }
}

} // namespace
