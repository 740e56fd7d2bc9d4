// Spray tuned by its distance from the "REFpoint" object: the values at the distance floor, far away (where
// the lifetimes would turn negative), and without a reference.
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"
#include "world/DragSpeed.h"

#include <gtest/gtest.h>

namespace {

// The fixture places a spray at a chosen distance from a reference tagged "REFpoint", gives it a
// particle system on a child, and runs one frame so that DragSpeed has tuned it before a test
// reads anything. The expected values all derive from one scaled distance d, which is 17 times the
// world distance with a floor of 0.17. The tests cover that floor, two far distances and a missing
// reference.
struct Spray {
    test::EffectsWorld t;
    plat::ParticleSystem* ps = nullptr;
    DragSpeed* ds = nullptr;
    plat::GameObject* spray = nullptr;
    /// A spray `distance` world units from the reference (none when negative).
    explicit Spray(float distance) {
        if (distance >= 0.f) {
            plat::GameObject& ref = t.world->createObject("Spray.Reference");
            ref.setTag("REFpoint");
            ref.transform().setPosition({0.2f, 0.f, 0.f});
        }
        plat::GameObject& o = t.object("Pump.Spray");
        spray = &o;
        o.transform().setPosition({0.2f, 0.f, std::max(0.f, distance)});
        plat::GameObject& child = t.world->createObject("Jet", &o.transform());
        ps = &child.addComponent<plat::ParticleSystem>();
        ds = &o.addComponent<DragSpeed>();
        // The child, its particle system and DragSpeed are all in place before activation, so the
        // first frame sees a complete spray.
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
    }
};

} // namespace

TEST(DragSpeed, AtTheReferenceItselfTheDistanceFloorGivesTheNearValues) {
    Spray s(0.f);
    EXPECT_FLOAT_EQ(s.ds->Distance, 0.17f);
    EXPECT_EQ(s.ds->ps.get(), s.ps) << "the system on a child";
    // The scale falls linearly from 0.01 by 0.005 for each 9 units of d, and here is about 0.0099.
    EXPECT_NEAR(s.spray->transform().localScale().x, 0.01f - 0.005f * 0.17f / 9.f, 1e-7);
    EXPECT_TRUE(s.ps->limitVelocityEnabled);
    EXPECT_NEAR(s.ps->limitVelocityDrag, 0.17f / 1.8f + 3.2f, 1e-5);
    // The two ends of a range are not sorted: min comes to about 42.1 while max is 2. The same
    // holds for the start size, about 13.8 against 10.1.
    EXPECT_NEAR(s.ps->startSpeed.min, 62.f / 1.51f + 1.085f, 1e-4);
    EXPECT_FLOAT_EQ(s.ps->startSpeed.max, 2.f);
    EXPECT_NEAR(s.ps->startSize.min, 15.f / 1.085f, 1e-4);
    EXPECT_NEAR(s.ps->startSize.max, 11.f / 1.085f, 1e-4);
    // The 1.0425 is 1 + d / 4 with d = 0.17. Likewise 1.085 is 1 + d / 2 and 1.17 is 1 + d.
    EXPECT_NEAR(s.ps->startLifetime.min, (5.f - 1.0425f) / 1.7f, 1e-5);
    EXPECT_NEAR(s.ps->startLifetime.max, (6.f - 1.0425f) / 1.7f, 1e-5);
    EXPECT_NEAR(s.ps->gravityModifier, 0.14f / 1.085f, 1e-6);
    EXPECT_NEAR(s.ps->emissionRate, 1400.f / 1.17f, 1e-2);
}

TEST(DragSpeed, FarSpraysAreSmallAndTheirLifetimesStopAtZero) {
    struct Case {
        float distance, lifeA, lifeB;
    };
    // d = 17 × distance: the first lifetime turns negative beyond d = 16, the second beyond d = 20.
    for (const Case& c : {Case{1.f, 0.f, (6.f - 5.25f) / 1.7f}, Case{2.f, 0.f, 0.f}}) {
        Spray s(c.distance);
        EXPECT_FLOAT_EQ(s.ds->Distance, 17.f * c.distance);
        // The near formula would give about 0.0006 at d = 17, so the scale has stopped at its
        // lower limit of 0.005.
        EXPECT_FLOAT_EQ(s.spray->transform().localScale().y, 0.005f);
        EXPECT_NEAR(s.ps->startLifetime.min, c.lifeA, 1e-5) << c.distance;
        EXPECT_NEAR(s.ps->startLifetime.max, c.lifeB, 1e-5) << c.distance;
        EXPECT_NEAR(s.ps->emissionRate, 1400.f / (17.f * c.distance + 1.f), 1e-3);
    }
}

TEST(DragSpeed, WithoutAReferenceNothingIsTuned) {
    Spray s(-1.f);
    EXPECT_FALSE(s.ds->ReferencePoint);
    // Distance stays 0 rather than taking the floor of 0.17, which shows that the tuning was
    // skipped and not run with a zero distance.
    EXPECT_FLOAT_EQ(s.ds->Distance, 0.f);
    EXPECT_FLOAT_EQ(s.spray->transform().localScale().x, 1.f);
    EXPECT_FALSE(s.ps->limitVelocityEnabled);
}
