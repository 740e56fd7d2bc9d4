// The free-fly rig: the decaying power and the drift along the view, the boost's balance, the mode switch
// with its hints, and the body's push in free-fly mode.
#include "liner/MovementControl.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Vec3;

namespace {

// Steps a flying control through fixed updates and compares its power, its position and the push
// on its body with values worked out in the tests. Flyer builds the rig with a camera below it and
// runs the first update itself, so a test begins with a power that has already dropped once. From
// there the tests call the button methods directly and use steps() to let the control act on them.
constexpr double kStep = 0.02;

// The frame length equals the fixed step, so steps(n) gives n updates. With wired set to false the
// scene objects still exist, but the control's references to them stay unset.
struct Flyer {
    test::GameWorld t;
    MovementControl* mc = nullptr;
    GameObject *rig, *camera, *glow, *arrow, *panel;
    plat::Rigidbody* body = nullptr;
    explicit Flyer(bool wired = true) {
        plat::World& w = *t.world;
        w.time().setFixedStep(kStep);
        std::string err;
        // The panel's animator needs its "SitPos" state.
        EXPECT_TRUE(t.loadText(R"({"assets": [{"name": "Panel", "type": "animator", "states": [
            {"name": "StandPos", "clip": {"length": 1, "curves": []}}, {"name": "SitPos", "clip": {"length": 1, "curves": []}}]}],
          "objects": [{"name": "Panel", "components": [{"type": "Animator", "fields": {"controller": "Panel"}}]}]})",
                               &err))
            << err;
        panel = w.find("Panel");
        glow = &w.createObject("Glow");
        arrow = &w.createObject("GreenArrow");
        rig = &w.createObject("PLAYERcontroler");
        // The rig stays inactive until its fields are set, so the control starts with its speeds
        // and references in place.
        rig->setActive(false);
        body = &rig->addComponent<plat::Rigidbody>();
        body->mass = 2.f;
        body->useGravity = false;
        camera = &w.createObject("Camera", &rig->transform());
        mc = &rig->addComponent<MovementControl>();
        // These two speeds and the boost's 100 add up to the force factor of 101 that the free-fly
        // test expects.
        mc->speed = 0.5f;
        mc->EXspeed1 = 0.5f;
        if (wired) {
            mc->Rig = body;
            mc->CamTrans = &camera->transform();
            mc->Glow = glow;
            mc->GreenArrow = arrow;
            mc->CanvasObj = panel->getComponent<plat::Animator>();
        }
        rig->setActive(true);
        t.frames(1, kStep);
    }
    void steps(int n) { t.frames(n, kStep); }
    Vec3 position() const { return rig->transform().position(); }
};

/// One step of the power with no button held.
float decayed(float p) {
    // The second condition sees the value already reduced by the first. 4.831 becomes 4.731 and
    // then 4.66369, while 1.05 becomes 0.95 and loses nothing more.
    if (p > 0.f) p -= 0.1f;
    if (p > 1.f) p -= p / 100.f + 0.02f;
    return p;
}

} // namespace

TEST(MovementControl, WithoutButtonsThePowerDecaysAndTheDriftStopsAtOne) {
    Flyer f;
    EXPECT_FALSE(f.mc->FreeFly);
    EXPECT_FALSE(f.glow->activeSelf());
    // The first step has run: 5 less 0.1 less (4.9 / 100 + 0.02).
    EXPECT_NEAR(f.mc->power, 4.831f, 1e-5f);
    EXPECT_NEAR(f.position().z, 4.831f / 25.f * 0.02f, 1e-6f);
    float expected = 4.831f;
    Vec3 last = f.position();
    int moving = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = f.mc->power;
        f.steps(1);
        expected = decayed(expected);
        EXPECT_NEAR(f.mc->power, expected, 1e-4f);
        const Vec3 now = f.position();
        // Whether the rig drifts is decided after the flat loss of 0.1, so that loss is repeated
        // here: a power of 1.05 before the step already leaves the rig where it was.
        if (before - 0.1f > 1.f) {
            EXPECT_NEAR(now.z - last.z, f.mc->power / 25.f * 0.02f, 1e-6f);
            ++moving;
        } else {
            EXPECT_FLOAT_EQ(now.z, last.z);
        }
        last = now;
    }
    // Makes sure the loop went through the moving branch and did not only compare a rig at rest.
    EXPECT_GT(moving, 10);
    EXPECT_LT(f.mc->power, 1.f);
}

TEST(MovementControl, TheDriftFollowsTheCameraInTheRigsOwnAxes) {
    Flyer f;
    f.camera->transform().setLocalEulerAngles({0.f, 90.f, 0.f}); // looking along +x
    const Vec3 before = f.position();
    f.steps(1);
    const Vec3 moved = f.position() - before;
    EXPECT_NEAR(moved.x, f.mc->power / 25.f * 0.02f, 1e-6f);
    EXPECT_NEAR(moved.z, 0.f, 1e-6f);
}

TEST(MovementControl, WithTheBoostHeldThePowerSettlesAtThirtyEight) {
    Flyer f;
    f.mc->AddSpeed();
    EXPECT_FLOAT_EQ(f.mc->EXspeed2, 100.f);
    // Each boosted step shrinks the gap to the balance by one per cent, so 3000 steps leave
    // practically nothing of the distance from the starting power.
    f.steps(3000);
    // 38 once the boost's 0.4 is added, 37.6 after the step's loss of 38 / 100 + 0.02.
    EXPECT_NEAR(f.mc->power, 37.6f, 0.01f);
    f.mc->SpeedDown();
    EXPECT_FALSE(f.mc->Speedup);
    EXPECT_FLOAT_EQ(f.mc->EXspeed2, 0.f);
    // A single call adds 0.4 without a step's loss, which takes 37.6 back to 38.
    f.mc->Addforce();
    EXPECT_NEAR(f.mc->power, 38.f, 0.01f);
}

TEST(MovementControl, FreeFlyModeShowsItsHintsForTwelveSecondsAndPushesTheBody) {
    Flyer f;
    f.mc->FreeFlyMode();
    EXPECT_TRUE(f.mc->FreeFly);
    EXPECT_TRUE(f.glow->activeSelf() && f.arrow->activeSelf());
    EXPECT_EQ(f.panel->getComponent<plat::Animator>()->currentStateName(), "SitPos");
    // Drops what is already pending on the body, so the acceleration read below comes from one
    // step only.
    f.body->clearPending();
    f.mc->AddSpeed();
    const float p0 = f.mc->power;
    f.steps(1);
    // The boost raises the power first; the push uses the power after the step's loss.
    float p = p0 + 0.4f;
    p -= p / 100.f + 0.02f;
    EXPECT_NEAR(f.mc->power, p, 1e-4f);
    const Vec3 a = f.body->pending().acceleration;
    const float factor = (0.5f + 0.5f + 100.f) * 0.02f / 2.f; // force factor times dt over the mass
    EXPECT_NEAR(a.x, 0.f, 1e-4f);
    // The factor is 101 * 0.02 / 2 = 1.01. If p0 is 4.831, p becomes 5.15869, giving about 1.737
    // upward and 9.900 forward.
    EXPECT_NEAR(a.y, p / 3.f * factor, 1e-3f);
    EXPECT_NEAR(a.z, p * 1.9f * factor, 1e-3f);
    // One step has already run, so these 597 bring the count to 598, or 11.96 s. The three after
    // them reach 12.02 s, just past the moment the arrow goes.
    f.steps(int(12.0 / kStep) - 3);
    EXPECT_TRUE(f.arrow->activeSelf());
    f.steps(3);
    EXPECT_FALSE(f.arrow->activeSelf());
    EXPECT_TRUE(f.glow->activeSelf());
    // The turn gives the second mode switch a heading to reset; without it the final yaw check
    // would hold anyway.
    f.rig->transform().setEulerAngles({0.f, 30.f, 0.f});
    f.mc->FreeFlyMode();
    EXPECT_FALSE(f.glow->activeSelf() || f.arrow->activeSelf());
    EXPECT_NEAR(f.rig->transform().eulerAngles().y, 0.f, 1e-4f);
}

TEST(MovementControl, WithNothingWiredTheButtonsAndStepsStillRun) {
    Flyer f(false);
    const Vec3 start = f.position();
    f.mc->FreeFlyMode();
    f.mc->AddSpeed();
    f.mc->AddSpeed2();
    f.mc->Addforce();
    f.steps(50);
    f.mc->FreeFlyMode();
    f.steps(50);
    // Only two seconds of steps have run, less than the twelve the hints last, so the hiding
    // method is called directly to cover it without references.
    f.mc->DisableArrows();
    EXPECT_FLOAT_EQ(f.position().z, start.z);
}
