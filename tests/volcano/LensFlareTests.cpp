// The lens flare's sprites sit on the flare point's place on the screen and fade with its intensity; behind the
// camera they vanish.
#include "volcano/LensFlare.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec2;
using plat::Vec3;

TEST(LensFlare, SpritesFollowTheFlarePointAndItsStrength) {
    test::GameWorld t;
    GameObject& camObj = t.world->createObject("Camera");
    auto& cam = camObj.addComponent<plat::Camera>();
    GameObject& canvas = t.world->createObject("Canvas");
    canvas.addComponent<plat::Canvas>();
    GameObject& piece = t.world->createObject("Core");
    piece.transform().setParent(&canvas.transform());
    auto& rect = piece.addComponent<plat::RectTransform>();
    auto& image = piece.addComponent<plat::Image>();
    image.color = plat::Color(1.f, 1.f, 1.f, 0.8f);
    GameObject& point = t.world->createObject("Flare");
    point.transform().setPosition({0.f, 0.f, 10.f});
    auto& flare = point.addComponent<LensFlare>();
    flare.sprites = {&image};
    flare.camera = &cam;
    flare.color = plat::Color(1.f, 0.5f, 0.f, 1.f);

    flare.intensity = 0.5f;
    t.frames(1);
    Vec2 mid = 0.5f * t.world->findComponent<plat::Canvas>()->referenceResolution;
    EXPECT_NEAR(rect.anchoredPosition.x, mid.x, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, mid.y, 1e-3f);
    EXPECT_EQ(rect.anchorMin, Vec2(0.f));
    EXPECT_EQ(image.color, plat::Color(1.f, 0.5f, 0.f, 0.4f));

    // Off to the right and above, at full strength (more than 1 reads as 1).
    point.transform().setPosition({2.f, 1.f, 10.f});
    flare.intensity = 3.f;
    t.frames(1);
    EXPECT_GT(rect.anchoredPosition.x, mid.x);
    EXPECT_GT(rect.anchoredPosition.y, mid.y);
    EXPECT_FLOAT_EQ(image.color.a, 0.8f);

    // Nothing at or below zero, and nothing behind the camera.
    flare.intensity = -0.2f;
    t.frames(1);
    EXPECT_FLOAT_EQ(image.color.a, 0.f);
    flare.intensity = 1.f;
    point.transform().setPosition({0.f, 0.f, -5.f});
    t.frames(1);
    EXPECT_FLOAT_EQ(image.color.a, 0.f);
    EXPECT_FLOAT_EQ(flare.shown(), 0.f);
}
