// Followers and turners: the horizontal follow, the holder that swings after its child, the steady turn and
// the move-then-grow motion.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/KeepPos.h"
#include "world/MovementController.h"
#include "world/SimpleTurn.h"
#include "world/TransformFollow.h"

#include <gtest/gtest.h>

// Each test builds its own EffectsWorld, adds one component to an object and fills in its fields
// before setActive(true) where it needs any. Simulated time then moves on by frames or seconds,
// and the resulting transform is compared with hand-worked numbers. Two tests also leave the
// target or child unset, where the object must stay put.
TEST(TransformFollow, ReachesTheTargetOverTheHorizontalAndKeepsItsHeight) {
    struct Case {
        float speed;
        float xAfterOneFrame;
    };
    // At speed 5 one frame closes a tenth of the 4-unit gap, so x is 0.4. At 1000 the step must
    // stop at the target, giving 4 and no overshoot.
    for (Case c : {Case{1000.f, 4.f}, Case{5.f, 4.f * 0.1f}}) {
        test::EffectsWorld t;
        plat::GameObject& target = t.world->createObject("Target");
        target.transform().setPosition({4, 10, -2});
        plat::GameObject& o = t.object("Shadow");
        o.transform().setPosition({0, 0.5f, 0});
        auto& f = o.addComponent<TransformFollow>();
        f.target = target.transform();
        f.followSpeed = c.speed;
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_NEAR(o.transform().position().x, c.xAfterOneFrame, 1e-4f) << c.speed;
        EXPECT_FLOAT_EQ(o.transform().position().y, 0.5f);
    }
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Alone");
    o.addComponent<TransformFollow>();
    o.setActive(true);
    t.seconds(1);
    EXPECT_EQ(o.transform().position(), plat::Vec3(0.f));
}

TEST(KeepPos, TheHolderSwingsTowardItsChildWhoseRotationStays) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Holder");
    plat::GameObject& child = t.world->createObject("Child", &o.transform());
    const plat::Quat held = plat::angleAxis(90.f, plat::kUp);
    child.transform().setRotation(held);
    auto& k = o.addComponent<KeepPos>();
    k.targetChild = child.transform();
    // Fast enough for the single frame below to complete the whole swing.
    k.lerpSpeed = 1000.f;
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_NEAR(plat::angleBetween(o.transform().rotation(), held), 0.f, 0.1f);
    // The child hangs under the holder, so being merely carried along would leave it at 180
    // degrees instead of 90.
    EXPECT_NEAR(plat::angleBetween(child.transform().rotation(), held), 0.f, 0.1f);

    plat::GameObject& lone = t.object("Lone"); // no child: nothing turns
    lone.addComponent<KeepPos>();
    lone.setActive(true);
    t.seconds(1);
    EXPECT_NEAR(plat::angleBetween(lone.transform().rotation(), plat::identityQuat()), 0.f, 1e-4f);
}

TEST(SimpleTurn, TurnsAboutItsBackAxis) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Propeller");
    o.addComponent<SimpleTurn>().turnspeed = 90.f;
    o.setActive(true);
    t.seconds(1);
    // The angle's sign matters: a turn about plus forward would end 180 degrees away from this.
    EXPECT_NEAR(plat::angleBetween(o.transform().rotation(), plat::angleAxis(90.f, -plat::kForward)), 0.f, 0.1f);
}

TEST(MovementController, TravelsSlowsToAStopNearTwentySecondsThenGrows) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Steam cloud");
    auto& m = o.addComponent<MovementController>();
    o.setActive(true);
    t.seconds(10);
    // Ten seconds cover 100 units, yet the next ten add only 50, which matches a steady slowdown
    // from 10 units a second to 0.
    EXPECT_NEAR(o.transform().position().x, 100.f, 0.5f);
    EXPECT_TRUE(m.isMoving());
    // The checks bracket the stop: still moving at 19.9 seconds, at rest by 20.1.
    t.seconds(9.9);
    EXPECT_TRUE(m.isMoving());
    t.seconds(0.2);
    EXPECT_FALSE(m.isMoving());
    EXPECT_EQ(m.currentSpeed(), 0.f);
    EXPECT_NEAR(o.transform().position().x, 150.f, 0.5f);
    // Sampled after the stop, so the difference measures growth alone: 1 over ten seconds, or 0.1
    // a second.
    const float scale = o.transform().localScale().x;
    t.seconds(10);
    EXPECT_NEAR(o.transform().localScale().x - scale, 1.f, 0.01f);
    EXPECT_NEAR(o.transform().position().x, 150.f, 0.5f);
}
