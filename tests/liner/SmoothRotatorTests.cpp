// The free-roam rig's speed presets and turn, and the time-boost buttons.
#include "liner/SmoothRotator.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::GameObject;

namespace {

// Checks how a rotator eases its turn speed toward the current preset's target, and how two boost
// controls change the world's time scale. A test builds a fresh rig, lets frames run, presses a
// control by calling it directly, and then reads the speed, yaw, active icon, label or scale. The
// time scale belongs to the world and not to one control, so both boosts write the same value, and
// a boosted frame then covers more game time.
constexpr double kStep = 0.02;

struct Rig {
    test::GameWorld t;
    SmoothRotator* rotator = nullptr;
    GameObject *noMove, *slowLeft, *fastLeft, *slowRight, *fastRight;
    plat::Text* x2 = nullptr;
    plat::Text* xtest = nullptr;
    explicit Rig(bool labels = true) {
        plat::World& w = *t.world;
        w.time().setFixedStep(kStep);
        noMove = &w.createObject("NoMove");
        slowLeft = &w.createObject("SlowLeft");
        fastLeft = &w.createObject("FastLeft");
        slowRight = &w.createObject("SlowRight");
        fastRight = &w.createObject("FastRight");
        for (GameObject* o : {noMove, slowLeft, fastLeft, slowRight, fastRight}) o->setActive(false);
        // Unlike the icons, the labels are never handed to the rotator, yet its calls change their
        // text, so keep these object names as they are.
        if (labels) {
            x2 = &w.createObject("Text (X2)").addComponent<plat::Text>();
            xtest = &w.createObject("Text (Xtest)").addComponent<plat::Text>();
        }
        // The holder stays inactive while the component is added and wired, so the icons are
        // already assigned when activation starts the rotator.
        GameObject& holder = w.createObject("Rotate.Control");
        holder.setActive(false);
        rotator = &holder.addComponent<SmoothRotator>();
        rotator->NoMove = noMove;
        rotator->SlowLeft = slowLeft;
        rotator->FastLeft = fastLeft;
        rotator->SlowRight = slowRight;
        rotator->FastRight = fastRight;
        holder.setActive(true);
    }
    void steps(int n) { t.frames(n, kStep); }
    /// Runs until `gameSeconds` more of game time have passed, whatever the time scale.
    void run(double gameSeconds) {
        const double end = t.world->time().time() + gameSeconds;
        // The loop watches the game clock because a frame's share of game time varies with the
        // scale. The 1e-9 absorbs rounding in the sum, and the frame cap ends the loop if the
        // clock stands still.
        for (int i = 0; i < 200000 && t.world->time().time() < end - 1e-9; ++i) t.frames(1, kStep);
    }
    std::string icon() const {
        // Active names are joined with "+", so two icons left on would read "NoMove+SlowLeft" and
        // fail a comparison with a single name. No active icon gives an empty string.
        std::string out;
        for (GameObject* o : {noMove, slowLeft, fastLeft, slowRight, fastRight})
            if (o->activeSelf()) out += (out.empty() ? "" : "+") + o->name();
        return out;
    }
    float scale() const { return t.world->time().timeScale(); }
};

} // namespace

TEST(SmoothRotator, PresetsStepOneToSixAndWrapWithTheirIcons) {
    Rig r;
    EXPECT_EQ(r.icon(), "SlowLeft");
    r.steps(1);
    EXPECT_EQ(r.rotator->Setting, 1);
    EXPECT_FLOAT_EQ(r.rotator->maxSpeed, 1.f);
    struct Preset {
        int setting;
        float speed;
        const char* icon;
    };
    // The sixth press wraps to setting 1 with a speed of 0.6, not the 1 that the rig starts with
    // under the same setting and icon.
    const Preset presses[] = {{2, -0.6f, "SlowRight"}, {3, 0.1f, "NoMove"},  {4, 2.f, "FastLeft"},
                              {5, -2.f, "FastRight"},  {6, -0.1f, "NoMove"}, {1, 0.6f, "SlowLeft"},
                              {2, -0.6f, "SlowRight"}};
    for (const Preset& p : presses) {
        r.rotator->DirectionChange();
        EXPECT_EQ(r.rotator->Setting, p.setting);
        EXPECT_FLOAT_EQ(r.rotator->maxSpeed, p.speed);
        EXPECT_EQ(r.icon(), p.icon) << p.setting;
    }
}

TEST(SmoothRotator, TheTurnSpeedApproachesItsTargetByTwoPerSecondAndTurnsTheRig) {
    Rig r;
    r.steps(10);
    // Two per second is 0.04 per step of 0.02 s, so ten steps give 0.4.
    EXPECT_NEAR(r.rotator->currentSpeed, 0.4f, 1e-5f);
    r.steps(15);
    EXPECT_FLOAT_EQ(r.rotator->currentSpeed, 1.f); // lands exactly on the start target of 1
    r.steps(25);
    // 0.04, 0.08, ... 1.0 degrees per second over the first 25 steps, then 1 per second for 25 more.
    EXPECT_NEAR(r.rotator->transform().eulerAngles().y, 0.26f + 0.5f, 1e-3f);
    r.rotator->DirectionChange(); // -0.6: back through zero at 2 per second
    r.steps(20);
    // A new preset moves only the target: 20 steps take 0.8 off the running speed of 1. Reaching
    // -0.6 would take 40 steps.
    EXPECT_NEAR(r.rotator->currentSpeed, 0.2f, 1e-5f);
    r.rotator->setEnabled(false);
    const float yaw = r.rotator->transform().eulerAngles().y;
    r.steps(10);
    EXPECT_FLOAT_EQ(r.rotator->transform().eulerAngles().y, yaw);
}

TEST(SmoothRotator, TheTimeBoostTogglesOnePointSixAndItsLabel) {
    Rig r;
    r.steps(1);
    r.rotator->TimeBoost();
    EXPECT_FLOAT_EQ(r.scale(), 1.6f);
    EXPECT_EQ(r.x2->text, "X2");
    EXPECT_TRUE(r.t.log.contains("TimeBoost called - Activating X2"));
    r.rotator->TimeBoost();
    EXPECT_FLOAT_EQ(r.scale(), 1.f);
    EXPECT_EQ(r.x2->text, "X1");
    EXPECT_TRUE(r.t.log.contains("TimeBoost called - Deactivating X2"));
}

TEST(SmoothRotator, TheTestControlGivesFiveThenTwoAndReturnsToOneAfterSixtySeconds) {
    Rig r;
    r.steps(1);
    r.rotator->TimeBoostTESTER();
    EXPECT_FLOAT_EQ(r.scale(), 5.f);
    EXPECT_EQ(r.xtest->text, "X5");
    // The 60 seconds are game time. At scale 5 they pass in about 12 seconds' worth of unscaled
    // steps.
    r.run(59.9);
    EXPECT_FLOAT_EQ(r.scale(), 5.f);
    r.run(0.2);
    EXPECT_FLOAT_EQ(r.scale(), 1.f);
    EXPECT_EQ(r.xtest->text, "X1");
    r.rotator->TimeBoostTESTER();
    EXPECT_FLOAT_EQ(r.scale(), 2.f);
    EXPECT_EQ(r.xtest->text, "X2");
}

TEST(SmoothRotator, WithoutLabelsTheTimeScaleStillChanges) {
    Rig r(false);
    r.steps(1);
    r.rotator->TimeBoost();
    EXPECT_FLOAT_EQ(r.scale(), 1.6f);
    r.rotator->TimeBoostTESTER();
    // Pressed while the scale is 1.6, the test control gives 2 at once, whereas the labelled run
    // above got 5 from a scale of 1. Its timeout then restores 1, not the earlier 1.6.
    EXPECT_FLOAT_EQ(r.scale(), 2.f);
    r.run(60.1);
    EXPECT_FLOAT_EQ(r.scale(), 1.f);
}
