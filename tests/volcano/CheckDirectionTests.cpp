// Turns away from the blast point: with the parent's axis as up, or world up without a parent; a zero
// direction or a missing blast point keeps the rotation; the splat keeps only its roll, the W form drops it.
#include "volcano/CheckDirection.h"

#include "volcano/DebrisFixture.h"
#include "volcano/SplashPos.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec3;
using volcano_test::Debris;

TEST(CheckDirection, LooksAwayFromTheBlastPoint) {
    Debris d;
    d.object("FINALblastPoint", {0.f, 1.f, 0.f});
    // A template pair whose copy turns as it is made, with the parent's forward as up.
    GameObject& parent = d.t.world->createDetached("Parent");
    GameObject& child = d.t.world->createDetached("Child");
    child.transform().setParent(&parent.transform(), false);
    child.addComponent<CheckDirection>();
    d.t.world->addTemplate(&parent);
    GameObject* copy = d.t.world->instantiate(parent, Vec3(3.f, 1.f, 0.f), plat::identityQuat());
    ASSERT_NE(copy, nullptr);
    Vec3 f = copy->transform().child(0).forward();
    EXPECT_NEAR(f.x, 1.f, 1e-5f);

    // No parent: world up; at the blast point itself nothing turns.
    GameObject& lone = d.object("Lone", {0.f, 1.f, -2.f});
    lone.addComponent<CheckDirection>();
    EXPECT_NEAR(lone.transform().forward().z, -1.f, 1e-5f);
    GameObject& onPoint = d.object("OnPoint", {0.f, 1.f, 0.f});
    onPoint.transform().setEulerAngles({0.f, 30.f, 0.f});
    onPoint.addComponent<CheckDirection>();
    EXPECT_NEAR(onPoint.transform().eulerAngles().y, 30.f, 1e-3f);
}

TEST(CheckDirection, SplatKeepsOnlyItsRollAndTheWFormDropsIt) {
    Debris d;
    d.object("FINALblastPoint", {0.f, 0.f, 0.f});
    GameObject& splat = d.object("Splat", {1.f, 1.f, 1.f});
    splat.addComponent<CheckDirectionSplat>();
    GameObject& w = d.object("W", {1.f, 1.f, 1.f});
    w.addComponent<CheckDirectionW>();
    d.frames(1);
    Vec3 e = splat.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.y, 0.f, 1e-3f);
    EXPECT_NEAR(w.transform().eulerAngles().z, 0.f, 1e-3f);
    Vec3 we = w.transform().eulerAngles();
    EXPECT_NEAR(we.y, 45.f, 1e-2f); // yaw away from the point, toward (1, 1, 1)
    EXPECT_TRUE(splat.getComponent<CheckDirectionSplat>()->isCallPending("Angle2"));
    d.runFor(12.1);
    EXPECT_FALSE(splat.getComponent<CheckDirectionSplat>()->isCallPending("Angle4"));

    // Without the blast point they say so and keep their rotation.
    Debris e2;
    GameObject& lost = e2.object("Lost");
    lost.transform().setEulerAngles({0.f, 20.f, 0.f});
    lost.addComponent<CheckDirectionSplat>();
    e2.frames(1);
    EXPECT_NEAR(lost.transform().eulerAngles().y, 20.f, 1e-3f);
    EXPECT_TRUE(e2.t.log.contains("no FINALblastPoint"));
}

TEST(SplashPos, GoesWhereTheMountainStandsAbove) {
    for (bool under : {true, false}) {
        Debris d;
        GameObject& m = d.object("Mountain", {}, under ? "Mountain" : "OceanTop");
        d.t.rays->target = &m;
        GameObject& p = d.object("Splash", {2.f, 0.3f, 1.f});
        auto& sp = p.addComponent<SplashPos>();
        plat::Ref<GameObject> r = &p;
        d.frames(2);
        EXPECT_EQ(static_cast<bool>(r), !under);
        if (!under) {
            EXPECT_EQ(sp.v3, Vec3(2.f, -0.044f, 1.f)); // the ray starts just under the sea
        }
    }
}
