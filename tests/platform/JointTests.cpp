// Joints on Bullet: hinges and cone-twist joints hold their bodies together, keep their limits and break for good.
#include "platform/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using plat::ConeTwistJoint;
using plat::HingeJoint;
using plat::Rigidbody;
using plat::Vec3;
using test::PhysicsWorld;

namespace {

/// A limb 1 m long lying along +x from a pivot at the world's origin (a capsule centred at (0.5, 0, 0)).
template <class J> J& pendulum(PhysicsWorld& t) {
    auto& bob = t.object("Bob", Vec3(0.5f, 0, 0));
    auto& rb = t.body(bob);
    rb.angularDrag = 0;
    auto& c = bob.addComponent<plat::CapsuleCollider>();
    c.radius = 0.1f;
    c.height = 1.f;
    c.direction = plat::Axis::X;
    auto& j = bob.addComponent<J>();
    j.anchor = Vec3(-0.5f, 0, 0);
    j.axis = Vec3(0, 0, 1);
    return j;
}

/// The angle of the limb below the horizontal, in degrees, and how far its pivot end is from the pivot.
void measure(const PhysicsWorld& t, float& angle, float& stretch) {
    const plat::Transform& tr = t.world->find("Bob")->transform();
    Vec3 p = tr.position();
    stretch = glm::length(tr.transformPoint(Vec3(-0.5f, 0, 0)));
    angle = glm::degrees(std::atan2(-p.y, p.x));
}

TEST(Joints, HingeHoldsItsLengthAndSwings) {
    PhysicsWorld t;
    pendulum<HingeJoint>(t);
    float lowest = 0, angle, stretch;
    for (int i = 0; i < 150; ++i) {
        t.steps(1);
        measure(t, angle, stretch);
        EXPECT_LT(stretch, 0.02f) << "step " << i;
        EXPECT_NEAR(t.world->find("Bob")->transform().position().z, 0.f, 0.01f); // only about its axis
        lowest = std::max(lowest, angle);
    }
    EXPECT_GT(lowest, 80.f);
    EXPECT_TRUE(t.world->find("Bob")->getComponent<HingeJoint>()->isFormed());
}

TEST(Joints, LimitsHoldTheSwing) {
    {
        PhysicsWorld t;
        auto& j = pendulum<HingeJoint>(t);
        j.useLimits = true;
        j.minAngle = -30;
        j.maxAngle = 30;
        float widest = 0, angle, stretch;
        for (int i = 0; i < 150; ++i) {
            t.steps(1);
            measure(t, angle, stretch);
            widest = std::max(widest, std::fabs(angle));
        }
        EXPECT_GT(widest, 25.f);
        EXPECT_LT(widest, 34.f);
    }
    {
        PhysicsWorld t;
        auto& j = pendulum<ConeTwistJoint>(t);
        j.axis = Vec3(1, 0, 0); // the arm
        j.swingLimit1 = j.swingLimit2 = 20;
        float widest = 0, angle, stretch;
        for (int i = 0; i < 150; ++i) {
            t.steps(1);
            measure(t, angle, stretch);
            EXPECT_LT(stretch, 0.02f) << "step " << i;
            widest = std::max(widest, std::fabs(angle));
        }
        EXPECT_GT(widest, 15.f);
        EXPECT_LT(widest, 25.f);
    }
}

TEST(Joints, LinkedBodyFollowsAKinematicBodyMovedByItsTransform) {
    PhysicsWorld t;
    auto& top = t.object("Top", Vec3(0, 5, 0));
    t.body(top, true);
    t.box(top, Vec3(0.2f));
    auto& arm = t.object("Arm", Vec3(0, 4, 0));
    t.body(arm);
    t.box(arm, Vec3(0.2f, 1.6f, 0.2f));
    auto& j = arm.addComponent<ConeTwistJoint>();
    j.connectedBody = plat::Ref<Rigidbody>(top.getComponent<Rigidbody>());
    j.anchor = Vec3(0, 1, 0);
    j.axis = Vec3(0, 1, 0);
    for (int i = 0; i < 100; ++i) {
        top.transform().translate(Vec3(0.02f, 0, 0), plat::Space::World);
        t.steps(1);
        Vec3 pivot = arm.transform().transformPoint(Vec3(0, 1, 0));
        EXPECT_NEAR(glm::distance(pivot, top.transform().position()), 0.f, 0.05f) << "step " << i;
    }
    EXPECT_GT(arm.transform().position().x, 1.5f);
}

// A pivot that is not a number would throw the bodies out of range at every step (each time put back and
// warned about): the joint is not formed, with one warning, until the pivot is a number again.
TEST(Joints, JointWithAnAnchorThatIsNotANumberWaitsForAFiniteOne) {
    PhysicsWorld t;
    t.watch.allow("has an anchor that is not a finite number");
    auto& j = pendulum<HingeJoint>(t);
    t.steps(2);
    ASSERT_TRUE(j.isFormed());
    j.anchor.y = std::numeric_limits<float>::quiet_NaN();
    t.steps(10);
    EXPECT_FALSE(j.isFormed());
    EXPECT_EQ(t.lines(), std::vector<std::string>{
                             "HingeJoint on 'Bob' has an anchor that is not a finite number; it is not formed"});
    EXPECT_LT(t.world->find("Bob")->transform().position().y, -0.1f); // it falls free
    j.anchor.y = 0.f;
    t.steps(1);
    EXPECT_TRUE(j.isFormed());
}

// A body that came to rest hanging by a joint sleeps; whichever way the joint lets go of it, it falls.
TEST(Joints, BodyAsleepOnAJointFallsWhenTheJointLetsGo) {
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&, HingeJoint&, Rigidbody& anchor)> letGo;
    };
    const Case cases[] = {
        {"the other body destroyed",
         [](PhysicsWorld& t, HingeJoint&, Rigidbody& anchor) { t.world->destroy(&anchor.gameObject()); }},
        {"the other body switched off",
         [](PhysicsWorld&, HingeJoint&, Rigidbody& anchor) { anchor.setEnabled(false); }},
        {"the joint switched off", [](PhysicsWorld&, HingeJoint& j, Rigidbody&) { j.setEnabled(false); }},
        {"the joint destroyed", [](PhysicsWorld& t, HingeJoint& j, Rigidbody&) { t.world->destroy(&j); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld t;
        auto& anchor = t.object("Anchor", Vec3(0, 5, 0));
        auto& anchorBody = t.body(anchor, true);
        auto& bob = t.object("Bob", Vec3(0, 4, 0));
        auto& bobBody = t.body(bob);
        t.sphere(bob, 0.1f);
        auto& j = bob.addComponent<HingeJoint>();
        j.connectedBody = plat::Ref<Rigidbody>(&anchorBody);
        j.anchor = Vec3(0, 1, 0);
        j.axis = Vec3(0, 0, 1);
        t.steps(300);
        ASSERT_TRUE(bobBody.isSleeping());
        ASSERT_NEAR(bob.transform().position().y, 4.f, 1e-3f);
        c.letGo(t, j, anchorBody);
        t.steps(20);
        EXPECT_FALSE(bobBody.isSleeping());
        EXPECT_LT(bob.transform().position().y, 3.5f);
    }
}

TEST(Joints, JointWaitsForItsBodiesAndBreaksForGoodWhenTheOtherIsDestroyed) {
    PhysicsWorld t;
    auto& anchor = t.object("Anchor", Vec3(0, 5, 0));
    auto& anchorBody = t.body(anchor, true);
    auto& bob = t.object("Bob", Vec3(1, 5, 0));
    t.body(bob);
    t.sphere(bob, 0.1f);
    auto& j = bob.addComponent<HingeJoint>();
    j.connectedBody = plat::Ref<Rigidbody>(&anchorBody);
    j.anchor = Vec3(-1, 0, 0);
    j.axis = Vec3(0, 0, 1);
    t.steps(1);
    EXPECT_TRUE(j.isFormed());
    anchor.setActive(false); // the other body is gone for now: the joint waits
    t.steps(1);
    EXPECT_FALSE(j.isFormed());
    anchor.setActive(true);
    t.steps(1);
    EXPECT_TRUE(j.isFormed());
    t.world->destroy(&anchor);
    t.steps(20);
    EXPECT_FALSE(j.isFormed());
    EXPECT_EQ(t.bullet->formedJointCount(), 0);
    EXPECT_LT(bob.transform().position().y, 4.f); // it falls free, not pinned to the world

    // A joint on an object without a body never forms and hurts nothing.
    auto& lone = t.object("Lone").addComponent<HingeJoint>();
    t.steps(2);
    EXPECT_FALSE(lone.isFormed());
}

} // namespace
