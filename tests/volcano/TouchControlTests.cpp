// Tap input on the volcano: what a mouse hold and a finger add, and what they do not.
#include "volcano/TouchControl.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "support/GameWorld.h"
#include "volcano/VolcanoControl.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec2;

namespace {

struct Tapping {
    test::GameWorld t;
    VolcanoControl* vc = nullptr;
    TouchControl* tc = nullptr;
    plat::Camera* cam = nullptr;
    GameObject* tap = nullptr;
    GameObject* sea = nullptr;

    Tapping() {
        GameObject& mountain = t.world->createObject("Mountain");
        vc = &mountain.addComponent<VolcanoControl>();
        tap = &t.world->createObject("VolcanoTap");
        tap->setTag("Volcano1");
        sea = &t.world->createObject("Sea");
        GameObject& camObj = t.world->createObject("Camera");
        camObj.transform().setPosition({0.f, 1.f, -8.f});
        cam = &camObj.addComponent<plat::Camera>();
        tc = &t.world->createObject("TouchInput").addComponent<TouchControl>();
        tc->MCam = cam;
        tc->VC = &mountain;
        tc->Maskedlayers = 1 << 9;
        t.rays->target = tap;
        t.frames(1); // set-up: the pressure starts at -20
    }
    plat::Input& in() { return t.world->input(); }
    /// The pressure gained over one frame.
    float gain() {
        float before = vc->Delayer;
        t.frames(1);
        return vc->Delayer - before;
    }
    static plat::Touch finger(Vec2 at) {
        plat::Touch f;
        f.fingerId = 3;
        f.position = at;
        f.phase = plat::TouchPhase::Stationary;
        return f;
    }
};

} // namespace

TEST(TouchControl, NothingHeldCastsNoRay) {
    Tapping s;
    // Compared with a count taken here and not with zero, so a ray cast during the set-up frame
    // would not matter.
    int before = s.t.rays->rays;
    EXPECT_FLOAT_EQ(s.gain(), 0.f);
    EXPECT_EQ(s.t.rays->rays, before);
}

TEST(TouchControl, MouseAddsTheSmallAmountUntilTheFirstTouchThenEveryHitAddsTheLargeOne) {
    Tapping s;
    s.in().setMousePosition({640.f, 300.f});
    s.in().setMouseButton(0, true);
    // Holding the button adds 0.1 again in each frame, not just once per press.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.gain(), 0.1f, 1e-5f);
    EXPECT_FALSE(s.tc->Doub);

    // The frame the button comes up is no touch at all.
    s.in().setMouseButton(0, false);
    // The released button still shows up as an ended touch in this frame, which must neither add
    // pressure nor set Doub.
    EXPECT_FLOAT_EQ(s.gain(), 0.f);
    EXPECT_FALSE(s.tc->Doub);

    s.in().setTouches({Tapping::finger({200.f, 500.f})});
    // The first real finger sets Doub, and that same frame already adds 0.45 and not 0.1.
    EXPECT_NEAR(s.gain(), 0.45f, 1e-5f);
    EXPECT_TRUE(s.tc->Doub);
    // The ray went through the finger, not the mouse.
    plat::Ray expected = s.cam->screenPointToRay({200.f, 500.f});
    EXPECT_NEAR(glm::length(s.tc->ray.direction - expected.direction), 0.f, 1e-5f);

    // The finger lifts; the mouse now adds the large amount too.
    s.in().setTouches({});
    s.in().setMouseButton(0, true);
    EXPECT_NEAR(s.gain(), 0.45f, 1e-5f);
    // Doub stays set after the finger is gone, which is why the mouse adds 0.45 from here on.
    EXPECT_TRUE(s.tc->Doub);
}

TEST(TouchControl, OnlyTheVolcanoTagCounts) {
    Tapping s;
    // The sea has no Volcano1 tag, so the ray hits something and still adds nothing; the null
    // target further down covers a ray that hits nothing.
    s.t.rays->target = s.sea;
    s.in().setTouches({Tapping::finger({640.f, 300.f})});
    EXPECT_FLOAT_EQ(s.gain(), 0.f);
    EXPECT_TRUE(s.tc->Doub); // the finger counts even where it misses
    s.t.rays->target = nullptr;
    EXPECT_FLOAT_EQ(s.gain(), 0.f);
}

TEST(TouchControl, WithoutAControllerOrCameraItWarnsOnceAndSkips) {
    test::GameWorld t;
    auto& tc = t.world->createObject("TouchInput").addComponent<TouchControl>();
    t.rays->target = &t.world->createObject("VolcanoTap");
    t.rays->target->setTag("Volcano1");
    t.world->input().setMouseButton(0, true);
    t.frames(5);
    EXPECT_TRUE(t.log.contains("no camera MCam set"));
    EXPECT_TRUE(t.log.contains("VC carries no VolcanoControl"));
    // Without a camera there is no ray to build, so the held button leads to no cast in five
    // frames.
    EXPECT_EQ(t.rays->rays, 0);

    // A camera set later is picked up without a restart: five frames cast five rays, even though
    // VC is still unset.
    tc.MCam = &t.world->createObject("Camera").addComponent<plat::Camera>();
    t.frames(5);
    EXPECT_EQ(t.rays->rays, 5);
}

TEST(TouchControl, FingerCountLeavesOutTheMouseStandIn) {
    test::GameWorld t;
    plat::Input& in = t.world->input();
    in.setMousePosition({10.f, 10.f});
    in.setMouseButton(0, true);
    // Starting an input frame is what turns the mouse state into a touch, so the button changes
    // need one before the counts are read.
    in.beginFrame(0);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(TouchControl::fingerCount(in), 0);
    in.setMouseButton(0, false);
    in.beginFrame(0.1);
    EXPECT_EQ(in.touchCount(), 1); // the stand-in's ended phase
    // Both counts differ by the mouse's own touch, in its held phase and in its ended one; a
    // finger count taken from touchCount() would report 1 here.
    EXPECT_EQ(TouchControl::fingerCount(in), 0);
    in.setTouches({Tapping::finger({10.f, 10.f})});
    EXPECT_EQ(TouchControl::fingerCount(in), 1);
}
