// Registered smoke: it leaves its parent, joins the registry once, turns with the ambient manager and goes
// after 35 s, or leaves the registry whenever it goes earlier.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/ParticalLookAt.h"
#include "world/SmokeFaceCAM.h"

#include <gtest/gtest.h>

TEST(SmokeFaceCAM, JoinsTheRegistryDetachedTurnsTowardTheReferenceAndGoesAfter35Seconds) {
    test::EffectsWorld t;
    plat::GameObject& funnel = t.world->createObject("Funnel");
    funnel.transform().setPosition({1, 0, 0});
    plat::GameObject& puff = t.object("Puff", &funnel.transform());
    puff.transform().setLocalPosition({0, 1, 0});
    puff.addComponent<SmokeFaceCAM>();
    puff.setActive(true);
    plat::GameObject& reference = t.world->createObject("Reference");
    plat::GameObject& manager = t.object("PARTICALcontrol");
    auto& m = manager.addComponent<ParticalLookAt>();
    m.Player = reference.transform();
    m.MainTransform = reference.transform();
    manager.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(puff.transform().parent(), nullptr);
    EXPECT_EQ(puff.transform().position(), plat::Vec3(1, 1, 0));
    EXPECT_EQ(ParticalLookAt::Smoke().count(*t.world), 1u);

    reference.transform().setPosition({1, 5, -10}); // behind it along z: it turns round on the ground plane
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_NEAR(puff.transform().forward().z, -1.f, 1e-4f);
    EXPECT_NEAR(puff.transform().forward().y, 0.f, 1e-4f);

    t.seconds(34.9);
    EXPECT_EQ(t.count("Puff"), 1);
    t.seconds(0.2);
    EXPECT_EQ(t.count("Puff"), 0);
    EXPECT_EQ(ParticalLookAt::Smoke().count(*t.world), 0u);
}

TEST(SmokeFaceCAM, SmokeDestroyedEarlyOrWithItsSceneLeavesTheRegistry) {
    {
        test::EffectsWorld t;
        plat::GameObject& puff = t.object("Puff");
        puff.addComponent<SmokeFaceCAM>();
        puff.setActive(true);
        plat::GameObject& kept = t.object("Kept");
        kept.addComponent<SmokeFaceCAM>();
        kept.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_EQ(ParticalLookAt::Smoke().count(*t.world), 2u);
        t.world->destroy(&puff);
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_EQ(ParticalLookAt::Smoke().count(*t.world), 1u);
    } // the world goes with one smoke object still in the registry
    test::EffectsWorld next;
    EXPECT_EQ(ParticalLookAt::Smoke().count(*next.world), 0u);
    int seen = 0;
    ParticalLookAt::Smoke().forEachLive(*next.world, [&](plat::GameObject&) { ++seen; });
    EXPECT_EQ(seen, 0);
}
