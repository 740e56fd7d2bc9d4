// Bird headings: the nearest "FLY" object (the first of equals), fresh offsets at each re-aim, the slow turn,
// and the guards for no target and a straight-up aim.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/BirdFly.h"

#include <gtest/gtest.h>

using plat::Vec3;

namespace {
plat::GameObject& flyPoint(test::EffectsWorld& t, const std::string& name, Vec3 at) {
    plat::GameObject& o = t.world->createObject(name);
    o.setTag("FLY");
    o.transform().setPosition(at);
    return o;
}
} // namespace

TEST(BirdFly, AimsAtTheNearestFlyPointTheFirstOfEqualsAndTurnsSlowly) {
    test::EffectsWorld t;
    plat::GameObject& first = flyPoint(t, "First", {4, 0, 0});
    flyPoint(t, "Second", {-4, 0, 0});
    flyPoint(t, "Far", {0, 0, 9});
    plat::GameObject& bird = t.object("Gull");
    auto& b = bird.addComponent<BirdFly>();
    bird.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(b.closest.get(), &first);
    EXPECT_EQ(b.myTarget.get(), &first.transform());
    EXPECT_EQ(b.LOOKoffset, Vec3(4, 0, 0)); // no offsets at the first aim
    EXPECT_FLOAT_EQ(b.mySpeed, 0.29f);
    EXPECT_NEAR(plat::rotate(b.rot2, plat::kForward).x, 1.f, 1e-5f);
    // One step turns a tenth of the step time of the way: far from there yet.
    const float turned = plat::angleBetween(bird.transform().rotation(), plat::identityQuat());
    EXPECT_GT(turned, 0.1f);
    EXPECT_LT(turned, 1.f);
    t.seconds(60);
    EXPECT_NEAR(plat::angleBetween(bird.transform().rotation(), b.rot2), 0.f, 5.f);
}

TEST(BirdFly, ReaimingDrawsOffsetsWithinTheirBounds) {
    test::EffectsWorld t;
    flyPoint(t, "Point", {0, 1, 5});
    plat::GameObject& bird = t.object("Gull");
    auto& b = bird.addComponent<BirdFly>();
    b.FlowOfset = 0.5f;
    bird.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    for (int i = 0; i < 50; ++i) {
        b.CheckBirdLP();
        EXPECT_LE(std::abs(b.LOOKoffset.x), 0.5f);
        EXPECT_LE(std::abs(b.LOOKoffset.z - 5.f), 0.5f);
        EXPECT_GE(b.LOOKoffset.y, 1.f - 0.05f);
        EXPECT_LE(b.LOOKoffset.y, 1.f + 0.03f);
        EXPECT_EQ(b.direction, b.LOOKoffset - bird.transform().position());
    }
}

TEST(BirdFly, WithoutFlyPointsOrStraightUnderOneItKeepsItsHeading) {
    test::EffectsWorld t;
    plat::GameObject& bird = t.object("Gull");
    bird.transform().setPosition({0, 1, 0});
    auto& b = bird.addComponent<BirdFly>();
    b.LOOKoffset = {0, 1, 3};
    bird.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    b.CheckBirdLP(); // nothing tagged "FLY": the old aim point stands
    EXPECT_EQ(b.LOOKoffset, Vec3(0, 1, 3));
    EXPECT_FALSE(b.myTarget);

    test::EffectsWorld u;
    flyPoint(u, "Above", {0, 5, 0});
    plat::GameObject& under = u.object("Gull");
    under.addComponent<BirdFly>();
    under.setActive(true);
    u.seconds(2); // a vertical aim gives no heading: the target rotation stays unset, nothing turns
    EXPECT_EQ(under.transform().rotation(), plat::identityQuat());
}
