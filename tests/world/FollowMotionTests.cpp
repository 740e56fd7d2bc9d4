// Sea-creature headings and the self-driven animal: aim at the nearest object of the follow tag, the height
// offsets that bring a creature up to the surface, and the slow start of the self-driven one.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/FollowMotion.h"
#include "world/FollowMotion2.h"
#include "world/ParticalLookAt.h"

#include <gtest/gtest.h>

using plat::Vec3;

TEST(FollowMotion, ASeaCreatureMovedByTheManagerSurfacesTowardItsPoint) {
    test::EffectsWorld t;
    plat::GameObject& viewer = t.world->createObject("Viewer");
    plat::GameObject& point = t.world->createObject("Surface point");
    point.setTag("SeaPoint");
    point.transform().setPosition({0, -0.04f, 1.5f});
    plat::GameObject& dolphin = t.world->createObject("Dolphin");
    dolphin.setTag("SeaCre");
    dolphin.transform().setPosition({0, -0.3f, 0});
    auto& f = dolphin.addComponent<FollowMotion>();
    f.FollowTag = "SeaPoint";
    f.AlitOfset = 0.01f;
    f.RandomAddspeed = 0.5f;
    plat::GameObject& manager = t.object("PARTICALcontrol");
    auto& m = manager.addComponent<ParticalLookAt>();
    m.Player = viewer.transform();
    m.mySpeed = 1.f;
    m.MaxDistanceFromPlayer = 100.f;
    manager.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(f.myTarget.get(), &point.transform());
    EXPECT_GE(f.mySpeed, 0.f);
    EXPECT_LE(f.mySpeed, 0.5f);
    t.seconds(8);
    EXPECT_GT(dolphin.transform().position().y, -0.25f); // it rose, and went on forward
    EXPECT_GT(dolphin.transform().position().z, 0.5f);
    for (int i = 0; i < 20; ++i) {
        f.CheckFMLP();
        EXPECT_GE(f.LOOKoffset.y, -0.04f - 0.01f);
        EXPECT_LE(f.LOOKoffset.y, -0.04f + 0.01f);
    }
}

TEST(FollowMotion2, KeepsItsFacingForTwoSecondsThenTurnsSlowlyTowardTheNearest) {
    test::EffectsWorld t;
    plat::GameObject& target = t.world->createObject("Reef");
    target.setTag("Reef");
    target.transform().setPosition({10, 0, 0});
    plat::GameObject& o = t.object("Turtle");
    auto& f = o.addComponent<FollowMotion2>();
    f.FollowTag = "Reef";
    f.mySpeed = 1.f;
    o.setActive(true);
    t.seconds(1.98);
    EXPECT_EQ(o.transform().rotation(), plat::identityQuat());
    EXPECT_NEAR(o.transform().position().z, 1.98f, 1e-3f);
    t.seconds(0.04); // re-aimed: it now turns, by a hundredth of the step time a step
    EXPECT_NE(f.rot2, plat::Quat(0.f, 0.f, 0.f, 0.f));
    const float turned = plat::angleBetween(o.transform().rotation(), plat::identityQuat());
    EXPECT_GT(turned, 0.f);
    EXPECT_LT(turned, 0.05f);
}
