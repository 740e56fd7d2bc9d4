// The liner scenes' views as a player uses them: each view button in the free sinking brings another camera,
// and a failed iceberg run freezes on the deck camera's top position.
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ScriptedInput.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// Loads a named liner scene with real physics and plays a script of timed input into it, in
// contrast to a hand-built scene with direct clicks. The checks look at what would be on the
// screen.
struct LinerScene {
    test::GameWorld t;
    LinerScene(const char* scene, const std::string& script) {
        // Physics, seed and input are set before the scene is loaded, so its objects find them in
        // place from their first frame.
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->random().setSeed(1);
        std::string err;
        auto input = plat::ScriptedInput::fromText(script, "script", err);
        // EXPECT is used because gtest's ASSERT macros return from the function they stand in,
        // which a constructor does not allow.
        EXPECT_TRUE(input) << err;
        t.world->input().addSource(std::move(input));
        EXPECT_TRUE(t.world->loadScene(scene, &err)) << err;
    }
    /// Runs up to `s` seconds of run time.
    void until(double s) {
        while (t.world->time().unscaledTime() < s - 1e-9) t.frames(1);
    }
    /// The camera whose picture the screen shows: the last one drawn to the screen.
    std::string shownCamera() const {
        // Later cameras draw over earlier ones, so the last in render order is the one seen.
        // Cameras with a target texture are passed over because their picture does not go to the
        // screen. With no camera left the result is empty.
        std::string out;
        for (plat::Camera* c : plat::Camera::renderOrder(*t.world))
            if (!c->targetTexture) out = c->gameObject().path();
        return out;
    }
};

} // namespace

TEST(ViewsScene, EachViewButtonInTheFreeSinkingShowsAnotherCamera) {
    // The presses come one second apart and each check follows half a second after its press,
    // which leaves time for the switch and none for the next press.
    LinerScene s("NorvessaSINK", R"j({"events": [
        {"at": 11, "button": "ViewChangeHIDEnow"},
        {"at": 12, "button": "ActionCambutton"},
        {"at": 13, "button": "ViewChangeActionBut"},
        {"at": 14, "button": "PlungeView"},
        {"at": 15, "button": "ViewChangeSetCam"},
        {"at": 16, "button": "NextViewBridge"},
        {"at": 17, "button": "ViewChange (CAP VIEW)"}]})j");
    // Five seconds lies inside the ten seconds of the start camera; 10.5 lies just after them and
    // before the first press at 11.
    s.until(5);
    EXPECT_EQ(s.shownCamera(), "NORVESSA.MAIN.CONTROL/Views/StartCamHolder");
    s.until(10.5);
    EXPECT_EQ(s.shownCamera(), "NORVESSA.MAIN.CONTROL/CameraOnDecks");
    const char* after[] = {"NORVESSA.MAIN.CONTROL/Views/Rotate.Control/FreeRoam.Camera",
                           "NORVESSA.MAIN.CONTROL/Views/ACTION CAM/Action.Camera",
                           "NORVESSA.MAIN.CONTROL/Views/Rotate.Control/FreeRoam.Camera",
                           "NORVESSA.MAIN.CONTROL/Views/CameraSET.posCAM",
                           "NORVESSA.MAIN.CONTROL/Views/Rotate.Control/FreeRoam.Camera",
                           "NORVESSA.MAIN.CONTROL/CameraOnDecks"};
    // The first path belongs to the press at 11 and is checked at 11.5, the sixth to the press at
    // 16 and is checked at 16.5. A new entry in the list needs an event at the matching second.
    double at = 11.5;
    for (const char* camera : after) {
        s.until(at);
        EXPECT_EQ(s.shownCamera(), camera) << "at " << at;
        at += 1;
    }
    // The seventh press keeps the deck camera and only changes its position, so the path would not
    // show it; the animator's state does.
    s.until(17.5);
    plat::GameObject* deck = s.t.world->find("CameraOnDecks");
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->getComponent<plat::Animator>()->currentStateName(), "CAMposCap");
    // Covers the log of the whole run, loading included.
    EXPECT_FALSE(s.t.log.contains("[Warning]"));
}

TEST(ViewsScene, TheTimeBoostButtonSpeedsTheSinkingClock) {
    // The same button switches the boost on and off again. until() counts unscaled time, so the
    // faster clock does not shorten the wait between the two checks.
    LinerScene s("NorvessaSINK", R"({"events": [{"at": 70, "button": "TIMEZ2"}, {"at": 75, "button": "TIMEZ2"}]})");
    s.until(70.5);
    EXPECT_FLOAT_EQ(s.t.world->time().timeScale(), 1.6f);
    s.until(75.5);
    EXPECT_FLOAT_EQ(s.t.world->time().timeScale(), 1.f);
}

TEST(ViewsScene, AFailedIcebergRunFreezesOnTheTopView) {
    // Hard right early on puts the bow into the first iceberg.
    LinerScene s("NorvessaICE1", R"({"events": [
        {"at": 2, "joystick": {"name": "Variable Joystick Right", "x": 1}},
        {"at": 25, "joystick": {"name": "Variable Joystick Right", "x": 0}}]})");
    // Because the wait is in unscaled time, it still ends after the failure has slowed the game to
    // a hundredth; one second of game time would then take 100 s.
    s.until(52);
    EXPECT_FLOAT_EQ(s.t.world->time().timeScale(), 0.01f);
    EXPECT_EQ(s.shownCamera(), "NORVESSA.MAIN.CONTROL/CameraOnDecks");
    plat::GameObject* deck = s.t.world->find("CameraOnDecks");
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->getComponent<plat::Animator>()->currentStateName(), "CAMposTop");
    // The state's name alone would not show that the camera moved, so its height is checked as
    // well.
    EXPECT_GT(deck->transform().position().y, 1.5f);
}
