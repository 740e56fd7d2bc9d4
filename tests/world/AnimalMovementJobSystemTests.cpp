// The simple bird mover: the birds shown at the start fly ahead each frame; its list is never rebuilt and
// loses the birds that are destroyed.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/AnimalMovementJobSystem.h"

#include <gtest/gtest.h>

TEST(AnimalMovementJobSystem, MovesTheBirdsShownAtTheStartAndDropsDestroyedOnes) {
    test::EffectsWorld t;
    plat::GameObject& a = t.world->createObject("A");
    a.setTag("Animal");
    a.transform().setRotation(plat::angleAxis(90.f, plat::kUp)); // facing +x
    plat::GameObject& b = t.world->createObject("B");
    b.setTag("Animal");
    plat::GameObject& hidden = t.world->createObject("Hidden");
    hidden.setTag("Animal");
    hidden.setActive(false);
    plat::GameObject& o = t.object("Mover");
    auto& m = o.addComponent<AnimalMovementJobSystem>();
    m.mySpeed = 2.f;
    o.setActive(true);
    t.seconds(1);
    EXPECT_NEAR(a.transform().position().x, 2.f, 1e-4f);
    EXPECT_NEAR(b.transform().position().z, 2.f, 1e-4f);
    hidden.setActive(true); // shown later: never in the list
    t.world->destroy(&a);
    t.seconds(1);
    EXPECT_EQ(hidden.transform().position(), plat::Vec3(0.f));
    EXPECT_NEAR(b.transform().position().z, 4.f, 1e-4f);
    EXPECT_EQ(m.jobs().size(), 1u);
}
