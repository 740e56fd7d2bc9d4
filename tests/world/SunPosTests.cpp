// The sun's glow keeps 30 units above its target each physics step, and waits while it has none.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/SunPos.h"

#include <gtest/gtest.h>

TEST(SunPos, StaysThirtyAboveItsTargetAndWaitsWithoutOne) {
    test::GameWorld t;
    auto& target = t.world->createObject("Liner");
    target.transform().setPosition({1, 2, 3});
    auto& glow = t.world->createObject("Sun Glow");
    glow.transform().setPosition({5, 5, 5});
    auto& sun = glow.addComponent<SunPos>();
    t.frames(3);
    EXPECT_EQ(glow.transform().position(), plat::Vec3(5, 5, 5)) << "no target: it stays put";
    sun.P = &target.transform();
    t.frames(3);
    EXPECT_EQ(glow.transform().position(), plat::Vec3(1, 32, 3));
}
