// Viewer-facing pieces: a sprite that faces the viewer's side and goes after 5 s, and a lava sheet that yaws
// toward the viewer; a zero direction keeps the rotation.
#include "volcano/FacePlayer.h"

#include "volcano/LavaLook.h"
#include "volcano/VolcanoFixture.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec3;
using volcano_test::kStep;

// Checks two behaviours that turn an object toward the object named "PLAYERcontroler". The sprite
// tests read the result straight after the component is added, then step frames until the sprite
// is gone. The lava sheet tests move the viewer between frames and read the new heading each time.
// Both also cover a missing viewer, where the rotation must survive and the log must say so.
TEST(FacePlayer, FacesTheViewersSideDetachedAndGoesAfterFiveSeconds) {
    struct Case {
        float viewerZ;
        float forwardZ;
    };
    // The sprite stands at z = 1, so a viewer at z = -6 gives a forward z of -1 and one at z = 9
    // gives +1. The viewer's x and y offsets must not tilt that result.
    for (Case c : {Case{-6.f, -1.f}, Case{9.f, 1.f}}) {
        test::GameWorld t;
        t.world->createObject("PLAYERcontroler").transform().setPosition({4.f, 3.f, c.viewerZ});
        GameObject& parent = t.world->createObject("Parent");
        parent.transform().setPosition({1.f, 1.f, 1.f});
        parent.transform().setEulerAngles({0.f, 45.f, 0.f});
        GameObject& sprite = t.world->createObject("Sprite");
        sprite.transform().setParent(&parent.transform());
        sprite.transform().setLocalPosition({0.f, 0.5f, 0.f});
        sprite.addComponent<FacePlayer>();
        EXPECT_EQ(sprite.transform().parent(), nullptr);
        // The parent's 45 degree yaw leaves an offset along y unchanged, so the world position is
        // (1, 1 + 0.5, 1) and must survive the detaching.
        EXPECT_NEAR(glm::length(sprite.transform().position() - Vec3(1.f, 1.5f, 1.f)), 0.f, 1e-5f);
        EXPECT_NEAR(sprite.transform().forward().z, c.forwardZ, 1e-5f) << c.viewerZ;
        // These steps end just short of the five seconds, and the two below pass them.
        t.frames(249, kStep);
        EXPECT_NE(t.world->find("Sprite"), nullptr);
        t.frames(2, kStep);
        EXPECT_EQ(t.world->find("Sprite"), nullptr);
    }
}

TEST(FacePlayer, AtTheViewersDepthOrWithoutAViewerItKeepsItsRotation) {
    for (bool viewer : {true, false}) {
        test::GameWorld t;
        // The viewer shares the sprite's z of 2 but differs in x and y, which shows that depth
        // alone decides the facing.
        if (viewer) t.world->createObject("PLAYERcontroler").transform().setPosition({4.f, 3.f, 2.f});
        GameObject& sprite = t.world->createObject("Sprite");
        sprite.transform().setPosition({0.f, 0.f, 2.f});
        sprite.transform().setEulerAngles({0.f, 30.f, 0.f});
        plat::Quat before = sprite.transform().rotation();
        sprite.addComponent<FacePlayer>();
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_GT(std::abs(glm::dot(sprite.transform().rotation(), before)), 0.9999f);
        EXPECT_EQ(t.log.contains("no PLAYERcontroler"), !viewer);
        t.frames(300, kStep);
        EXPECT_EQ(t.world->find("Sprite"), nullptr); // it still goes
    }
}

TEST(LavaLook, YawsTowardTheViewerAndStaysUpright) {
    test::GameWorld t;
    GameObject& viewer = t.world->createObject("PLAYERcontroler");
    // Height is left out of the direction: (5, 40, 0) becomes (5, 0, 0), so the sheet faces +x and
    // stays upright although the viewer is far above it.
    viewer.transform().setPosition({5.f, 40.f, 0.f});
    GameObject& sheet = t.world->createObject("Sheet");
    sheet.addComponent<LavaLook>();
    t.frames(2, kStep);
    Vec3 f = sheet.transform().forward();
    EXPECT_NEAR(f.x, 1.f, 1e-5f);
    EXPECT_NEAR(f.y, 0.f, 1e-5f);
    EXPECT_NEAR(sheet.transform().up().y, 1.f, 1e-5f);

    // Straight above: no direction, the last turn stays.
    viewer.transform().setPosition({0.f, 9.f, 0.f});
    t.frames(2, kStep);
    EXPECT_NEAR(sheet.transform().forward().x, 1.f, 1e-5f);
    // Once there is a horizontal direction again the sheet must turn, so the case straight above
    // has not stopped it for good.
    viewer.transform().setPosition({0.f, 1.f, -3.f});
    t.frames(2, kStep);
    EXPECT_NEAR(sheet.transform().forward().z, -1.f, 1e-5f);
}

TEST(LavaLook, WithoutAViewerItSaysSoOnceAndKeepsItsRotation) {
    test::GameWorld t;
    GameObject& sheet = t.world->createObject("Sheet");
    sheet.transform().setEulerAngles({0.f, 70.f, 0.f});
    sheet.addComponent<LavaLook>();
    t.frames(20, kStep);
    EXPECT_NEAR(sheet.transform().eulerAngles().y, 70.f, 1e-3f);
    int lines = 0;
    // Matches are counted because a plain search of the log would also pass if the message came
    // back on each of the 20 frames.
    for (auto& [kind, text] : t.log.recorded()) lines += text.find("no PLAYERcontroler") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
