// The telegraph: swipes on the wheel, notch stepping, pointer precedence and the captain's prompts.
#include "gameflow/SceneNames.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "people/LifeBoatdeploy.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Touch;
using plat::TouchPhase;

namespace {

// Drives a telegraph wheel with scripted touches and checks the order that reaches the ship
// controller, along with the prompts that share its buttons. A touch passes through the world's
// input and a faked ray hit to the touch controller, which picks a new target angle and writes the
// matching order to CruSetting. The wheel itself turns toward that angle over later frames, so
// orders can be read at once but rotation can't. The other objects exist before the controller's
// holder is activated, and one frame then completes start-up.
struct Telegraph {
    test::GameWorld t;
    GameObject* wheel = nullptr;
    TouchSpriteRotationController* tc = nullptr;
    UserControl* uc = nullptr;
    plat::Button* yes = nullptr;
    plat::Button* no = nullptr;
    plat::Button* main = nullptr;
    GameObject* prompt = nullptr;
    GameObject* panel = nullptr;

    explicit Telegraph(bool withCamera = true) {
        plat::World& w = *t.world;
        if (withCamera) w.createObject("CameraOnDecks").addComponent<plat::Camera>();
        uc = &w.createObject(names::kNorvessaMainControl).addComponent<UserControl>();
        prompt = &w.createObject("StartCAPorder");
        main = &prompt->addComponent<plat::Button>();
        panel = &w.createObject("CAP ORDERS");
        yes = &w.createObject("YES..orders", &panel->transform()).addComponent<plat::Button>();
        no = &w.createObject("NO..orders", &panel->transform()).addComponent<plat::Button>();
        w.createObject("CAP ORDERS COPY").addComponent<plat::Text>();
        wheel = &w.createObject("Wheel");
        t.rays->target = wheel;
        GameObject& holder = w.createObject("TOUCH CONTROLER.....................................");
        holder.setActive(false);
        tc = &holder.addComponent<TouchSpriteRotationController>();
        tc->targetSprite = wheel;
        holder.setActive(true);
        t.frames(1);
    }
    void touch(float x, TouchPhase phase) {
        Touch tt;
        tt.position = {x, 100.f};
        tt.phase = phase;
        // Each call replaces the whole touch list and runs one frame, so a gesture is a chain of
        // calls. The list stays in force until release() empties it.
        t.world->input().setTouches({tt});
        t.frames(1);
    }
    void release() {
        t.world->input().setTouches({});
        t.frames(1);
    }
};

} // namespace

TEST(Telegraph, StartsAtAheadWithThePromptsHidden) {
    Telegraph g;
    EXPECT_FLOAT_EQ(g.tc->targetAngle, -20.f);
    EXPECT_EQ(g.uc->CruSetting, 2);
    EXPECT_FALSE(g.prompt->activeSelf());
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_EQ(g.tc->targetTransform.get(), &g.wheel->transform());
}

TEST(Telegraph, FiftyPixelsIsNotASwipeFiftyOneIs) {
    Telegraph g;
    g.touch(100, TouchPhase::Began);
    g.touch(150, TouchPhase::Moved);
    EXPECT_EQ(g.uc->CruSetting, 2);
    // The distance is measured from the press at 100 and must exceed 50: 150 gives exactly 50 and
    // is ignored, while 151 gives 51 and steps.
    g.touch(151, TouchPhase::Moved);
    EXPECT_EQ(g.uc->CruSetting, 3); // toward larger x: full ahead
    EXPECT_FLOAT_EQ(g.tc->targetAngle, -40.f);
    // The same press is followed afresh and may step again.
    g.touch(151, TouchPhase::Moved);
    // The frame before this one takes 151 as the new start, so 90 is 61 pixels away and steps.
    // Measured from the first press at 100 it would be only 10 and do nothing.
    g.touch(90, TouchPhase::Moved);
    EXPECT_EQ(g.uc->CruSetting, 1);
    g.release();
    EXPECT_FALSE(g.tc->isInteracting);
}

TEST(Telegraph, APressOffTheWheelDoesNothingUntilRelease) {
    Telegraph g;
    g.t.rays->target = {};
    g.touch(100, TouchPhase::Began);
    // The ray now hits the wheel and the finger moves 200 pixels, but whether a press counts is
    // settled when it begins.
    g.t.rays->target = g.wheel;
    g.touch(300, TouchPhase::Moved);
    EXPECT_EQ(g.uc->CruSetting, 2);
    EXPECT_TRUE(g.tc->isInteracting);
    EXPECT_FALSE(g.tc->isTouchOnSprite);
}

TEST(Telegraph, SteppingFromEveryNotch) {
    struct Case {
        float from;
        bool left;
        float to;
        int order;
    };
    // Notches lie 20 degrees apart and the order is 1 - angle / 20, so -40 gives 3 and 40 gives
    // -1. Left lowers the angle and right raises it. From either end, or from an angle that is no
    // notch such as 7, both directions return to 0 and order 1.
    for (Case c : {Case{0, true, -20, 2}, Case{0, false, 20, 0}, Case{-20, true, -40, 3}, Case{-20, false, 0, 1},
                   Case{20, true, 0, 1}, Case{20, false, 40, -1}, Case{-40, true, 0, 1}, Case{-40, false, 0, 1},
                   Case{40, true, 0, 1}, Case{40, false, 0, 1}, Case{7, true, 0, 1}}) {
        Telegraph g;
        g.tc->targetAngle = c.from;
        if (c.left) g.tc->RotateLeft();
        else g.tc->RotateRight();
        EXPECT_FLOAT_EQ(g.tc->targetAngle, c.to) << c.from << (c.left ? " left" : " right");
        EXPECT_EQ(g.uc->CruSetting, c.order) << c.from << (c.left ? " left" : " right");
    }
}

TEST(Telegraph, TouchWinsOverTheMouse) {
    Telegraph g;
    auto& in = g.t.world->input();
    in.setMousePosition({900, 100});
    in.setMouseButton(0, true);
    g.touch(100, TouchPhase::Began);
    // The held mouse button at 900 would have set a start of 900 had it been read in place of the
    // touch.
    EXPECT_FLOAT_EQ(g.tc->startPosition.x, 100.f);
}

TEST(Telegraph, WheelTurnsTowardItsNotchUntilFrozen) {
    Telegraph g;
    g.t.frames(120);
    // Local angles are read back in the range 0 to 360, so the target of -20 shows as 340.
    EXPECT_NEAR(g.wheel->transform().localEulerAngles().z, 340.f, 0.1f);
    g.tc->AllSptop();
    EXPECT_EQ(g.uc->CruSetting, 0);
    EXPECT_FLOAT_EQ(g.uc->IceDrag, 3.f);
    EXPECT_FALSE(g.uc->VoiceOFF);
    EXPECT_TRUE(g.uc->isCallPending("LateVoice"));
    // The freeze isn't immediate: the wheel gets a little over a second, 70 frames at 60 per
    // second, before NoControl is expected.
    g.t.frames(70);
    EXPECT_TRUE(g.tc->NoControl);
    float z = g.wheel->transform().localEulerAngles().z;
    g.t.frames(60);
    EXPECT_FLOAT_EQ(g.wheel->transform().localEulerAngles().z, z);
    // Swipes still give orders after the freeze: from the middle, larger x gives ahead.
    g.tc->RotateLeft();
    // In the notch table a left step gives order 2 from angle 0. All stop therefore leaves the
    // target in the middle, although order 0 otherwise belongs to angle 20.
    EXPECT_EQ(g.uc->CruSetting, 2);
}

TEST(Telegraph, PumpPromptOpensClosesAndHidesItself) {
    Telegraph g;
    g.tc->SetpumpButton();
    EXPECT_TRUE(g.prompt->activeSelf());
    EXPECT_EQ(g.tc->CAPtext->text, "Start Pumps?");
    g.main->click();
    EXPECT_TRUE(g.panel->activeSelf());
    EXPECT_EQ(g.yes->listenerCount(), 2);
    g.yes->click();
    EXPECT_TRUE(g.tc->PumpsON);
    EXPECT_FALSE(g.prompt->activeSelf());
    EXPECT_FALSE(g.panel->activeSelf());
    // The pump and lifeboat prompts share this button. Listeners left over from an answered prompt
    // would run again with the next one's answer.
    EXPECT_EQ(g.yes->listenerCount(), 0);
    EXPECT_TRUE(g.t.log.contains("START  PUMPS  ROUTINE STARTED!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
    // Unanswered, the prompt button hides after 10 s; the panel stays as it was.
    g.tc->SetpumpButton();
    g.main->click();
    // The default frame is a sixtieth of a second, so 10 s is 600 frames. The checks fall one
    // frame before and one after.
    g.t.frames(599);
    EXPECT_TRUE(g.prompt->activeSelf());
    g.t.frames(2);
    EXPECT_FALSE(g.prompt->activeSelf());
    EXPECT_TRUE(g.panel->activeSelf());
}

TEST(Telegraph, LifeboatTapOpensItsPromptAndIsNotAPressOnTheWheel) {
    Telegraph g;
    GameObject& boat = g.t.world->createObject("Boat");
    boat.setTag("Ldeploy");
    boat.addComponent<LifeBoatdeploy>();
    g.t.rays->target = &boat;
    g.touch(100, TouchPhase::Began);
    EXPECT_TRUE(g.prompt->activeSelf());
    EXPECT_EQ(g.tc->CAPtext->text, "Deploy Lifeboat?");
    EXPECT_FALSE(g.tc->isTouchOnSprite);
    // The answers are attached as soon as the prompt shows, before the main button has opened the
    // panel.
    EXPECT_EQ(g.yes->listenerCount(), 2);
    g.t.frames(5 * 60 + 2);
    EXPECT_FALSE(g.prompt->activeSelf());
}

TEST(Telegraph, NoCameraWarnsAndTheTouchMisses) {
    Telegraph g(false);
    g.touch(100, TouchPhase::Began);
    EXPECT_TRUE(g.t.log.contains("No active camera found for input detection!"));
    // The faked ray still points at the wheel, so the miss comes from the lack of a camera alone.
    EXPECT_FALSE(g.tc->isTouchOnSprite);
}
