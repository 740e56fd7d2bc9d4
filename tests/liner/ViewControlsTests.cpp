// The view switcher: the start camera, each view button and the telegraph's camera, the action-shot timer,
// the late free-roam view, the mission-failed top view, and the scenes that lack optional rigs.
#include "gameflow/MenuNorvessa.h"
#include "liner/SetCam.h"
#include "liner/SmoothRotator.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/ViewControls.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using plat::GameObject;

namespace {

constexpr double kFrame = 1.0 / 50.0;

/// Every object the views name; `drop` leaves out the objects whose names it lists.
std::string viewScene(const std::set<std::string>& drop = {}) {
    auto keep = [&](const std::string& name) { return drop.count(name) == 0; };
    std::string objects;
    auto add = [&](const std::string& name, const std::string& json) {
        if (!keep(name)) return;
        // The separator goes in front of an object, and only when one is already in the list, so
        // leaving out the first or last object still gives valid JSON.
        if (!objects.empty()) objects += ",\n";
        objects += json;
    };
    auto button = [&](const std::string& name) {
        add(name, R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Button"}]})");
    };
    add("DAY NIGHT CONTROL",
        R"j({"name": "DAY NIGHT CONTROL...................................", "components": [{"type": "ViewControls"}]})j");
    add("TOUCH CONTROLER",
        R"j({"name": "TOUCH CONTROLER.....................................", "components": [{"type": "TouchSpriteRotationController"}]})j");
    add("CameraOnDecks",
        R"j({"name": "CameraOnDecks", "components": [{"type": "Camera"}, {"type": "Animator", "fields": {"controller": "Deck"}}]})j");
    // The raw strings carry the delimiter j because names such as "Canvas (Controls)" contain a
    // closing bracket followed by a quote, which would end a plain raw string early.
    add("Canvas (Controls)", R"j({"name": "Canvas (Controls)", "components": [{"type": "Canvas"}]})j");
    // Here the camera sits on a child of the rig, as it does under ACTION CAM, so switching the
    // rig object off takes its camera with it. cameraOf() searches the children for this reason.
    add("Rotate.Control",
        R"j({"name": "Rotate.Control", "components": [{"type": "SmoothRotator"}], "children": [{"name": "Roam", "components": [{"type": "Camera"}]}]})j");
    add("CANVAS", R"j({"name": "CANVAS....................", "components": [{"type": "Canvas"}]})j");
    add("ACTION CAM",
        R"j({"name": "ACTION CAM", "components": [{"type": "Animator", "fields": {"controller": "Shots"}}], "children": [{"name": "Shot", "components": [{"type": "Camera"}]}]})j");
    add("CanvasACam", R"j({"name": "CanvasACam", "components": [{"type": "Canvas"}]})j");
    add("StartCamHolder", R"j({"name": "StartCamHolder", "components": [{"type": "Camera"}]})j");
    add("CameraSET.posCAM", R"j({"name": "CameraSET.posCAM", "components": [{"type": "Camera"}]})j");
    add("CanvasSetCam", R"j({"name": "CanvasSetCam", "components": [{"type": "Canvas"}]})j");
    add("HIRES", R"j({"name": "HullNorvess.Front.CapCab  HIRES"})j");
    add("LOWRES", R"j({"name": "HullNorvess.Front.CapCab  LOWRES"})j");
    for (const char* b : {"ViewChangeHIDEnow", "ActionCambutton", "NextViewBridge", "ViewChange (CAP VIEW)",
                          "PlungeView", "ViewChangeSetCam", "ViewChangeActionBut"})
        button(b);
    add("Text (X2)", R"j({"name": "Text (X2)", "components": [{"type": "Text", "fields": {"text": "X1"}}]})j");
    add("Text (Xtest)", R"j({"name": "Text (Xtest)", "components": [{"type": "Text", "fields": {"text": "X1"}}]})j");
    std::string shots;
    // Builds the states ACTIONcam1 to ACTIONcam6. The numbers must match the range that ACopt is
    // drawn from, since the state is looked up by that name.
    for (int i = 1; i <= 6; ++i)
        shots += std::string(i > 1 ? ", " : "") + R"({"name": "ACTIONcam)" + std::to_string(i) +
                 R"(", "clip": {"length": 1, "curves": []}})";
    // The clips have no curves, so playing a state moves nothing. The tests built on this scene
    // can check which state is current, but not where a camera stands.
    return R"({"assets": [
      {"name": "Deck", "type": "animator", "states": [
        {"name": "CAMposTop", "clip": {"length": 1, "curves": []}}, {"name": "CAMposCap", "clip": {"length": 1, "curves": []}}]},
      {"name": "Shots", "type": "animator", "states": [)" +
           shots + R"(]}],
     "objects": [)" +
           objects + "]}";
}

// A small world holding one ViewControls and the objects it switches, with helpers that look at
// the result from outside: which rigs are on, which camera the telegraph holds, which state the
// deck animator is in. Most helpers dereference what they look up, so a test that drops an object
// must not call the helpers that need it.
struct Views {
    test::GameWorld t;
    ViewControls* views = nullptr;
    explicit Views(const std::set<std::string>& drop = {}, const std::string& scene = "NorvessaSINK") {
        // A fixed seed makes the random choice of action shots the same on each run.
        t.world->random().setSeed(7);
        t.world->time().setFixedStep(kFrame);
        std::string err;
        EXPECT_TRUE(t.loadText(viewScene(drop), &err, scene)) << err;
        // Null when the scene was built without "DAY NIGHT CONTROL"; such a test has to leave
        // `views` alone.
        views = t.world->findComponent<ViewControls>();
        // One frame passes before the test body starts, so the checks see the state the components
        // have set up, and the clock has already used up one frame.
        t.frames(1, kFrame);
    }
    // Finds switched-off objects too, which the tests rely on when they ask for the camera of a
    // hidden rig. The first object with the name wins, and the result is null if there is none.
    GameObject* obj(const std::string& name) const {
        for (GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
    // Looks only at the object's own switch, not at its parents. An absent object counts as
    // hidden, so EXPECT_FALSE on a misspelt name passes as well.
    bool shown(const std::string& name) const {
        GameObject* o = obj(name);
        return o && o->activeSelf();
    }
    /// The cameras' objects that are shown, in scene order.
    std::string cameras() const {
        std::string out;
        // The order of this list fixes the order in the result, so two rigs that are on together
        // read "CameraOnDecks Rotate.Control". Comparing with a single name therefore also proves
        // that the other rigs in the list are off.
        for (const char* n : {"StartCamHolder", "CameraOnDecks", "Rotate.Control", "ACTION CAM", "CameraSET.posCAM"})
            if (shown(n)) out += std::string(out.empty() ? "" : " ") + n;
        return out;
    }
    // Needs the "TOUCH CONTROLER" object in the scene, because the component is dereferenced
    // without a check.
    plat::Camera* telegraphCamera() const {
        return t.world->findComponent<TouchSpriteRotationController>()->inputCamera.get();
    }
    // The argument true lets the search reach a camera whose rig is switched off, as when the
    // telegraph still holds the free-roam camera during an action shot.
    plat::Camera* cameraOf(const std::string& name) const {
        return obj(name)->getComponentInChildren<plat::Camera>(true);
    }
    // Clicks the component directly, without a pointer or a position on the screen, so the test
    // chooses the order of presses freely.
    void press(const std::string& name) { obj(name)->getComponent<plat::Button>()->click(); }
    void run(double gameSeconds) {
        // The end is measured in game time, so a lower time scale needs more frames for the same
        // number of seconds. At a scale of 0.01 a single game second would take 5000 frames.
        const double end = t.world->time().time() + gameSeconds;
        // The cap ends the loop even if game time stands still; at scale 1 it allows 4000 s. The
        // 1e-9 absorbs the rounding of many added frame times, which could otherwise cost one
        // frame too many.
        for (int i = 0; i < 200000 && t.world->time().time() < end - 1e-9; ++i) t.frames(1, kFrame);
    }
    std::string deckState() const { return obj("CameraOnDecks")->getComponent<plat::Animator>()->currentStateName(); }
    SmoothRotator& rotator() const { return *obj("Rotate.Control")->getComponent<SmoothRotator>(); }
};

} // namespace

TEST(ViewControls, TheStartCameraShowsForTenSecondsThenTheDeckView) {
    Views v;
    EXPECT_EQ(v.cameras(), "StartCamHolder");
    EXPECT_TRUE(v.shown("CANVAS....................")); // the free-roam canvas stays on over the start camera
    // No object in the scene text is marked inactive, so whatever is hidden at this point was
    // switched off while the scene started.
    EXPECT_FALSE(v.shown("HullNorvess.Front.CapCab  HIRES"));
    EXPECT_FALSE(v.shown("ACTION CAM") || v.shown("CanvasACam") || v.shown("CameraSET.posCAM"));
    // Whole frames are run until the end is reached, so 9.979 s becomes 499 frames. Together with
    // the constructor's frame that makes 500, or 10 s, and the start camera must still be on. The
    // two frames run next carry the clock past the switch.
    v.run(10.0 - kFrame - 0.001);
    EXPECT_EQ(v.cameras(), "StartCamHolder");
    v.run(2 * kFrame);
    EXPECT_EQ(v.cameras(), "CameraOnDecks");
    EXPECT_TRUE(v.shown("Canvas (Controls)"));
    EXPECT_FALSE(v.shown("CANVAS...................."));
    EXPECT_EQ(v.telegraphCamera(), v.cameraOf("CameraOnDecks"));
    EXPECT_TRUE(v.shown("HullNorvess.Front.CapCab  LOWRES"));
}

TEST(ViewControls, EachViewButtonSwitchesTheCameraAndTheTelegraphFollowsTheMainViews) {
    Views v;
    // Half a second beyond the ten seconds of the start camera, so the test begins in the deck
    // view.
    v.run(10.5);
    struct Step {
        const char* button;
        const char* cameras;
        const char* telegraph; // camera the telegraph holds afterwards
    };
    // The rows depend on their order, since each press starts from the view the row before it
    // left. The third column changes only when the free-roam or deck view is entered: the action
    // shot and the plunge view leave the telegraph with the free-roam camera.
    const Step steps[] = {
        {"ViewChangeHIDEnow", "Rotate.Control", "Rotate.Control"},
        {"ActionCambutton", "ACTION CAM", "Rotate.Control"},
        {"ViewChangeActionBut", "Rotate.Control", "Rotate.Control"},
        {"PlungeView", "CameraSET.posCAM", "Rotate.Control"},
        {"ViewChangeSetCam", "Rotate.Control", "Rotate.Control"},
        {"NextViewBridge", "CameraOnDecks", "CameraOnDecks"},
    };
    for (const Step& s : steps) {
        v.press(s.button);
        // Five frames are far less than the 35 s of an action shot, so the return in the next row
        // comes from the button and not from the timer.
        v.run(0.1);
        EXPECT_EQ(v.cameras(), s.cameras) << s.button;
        EXPECT_EQ(v.telegraphCamera(), v.cameraOf(s.telegraph)) << s.button;
    }
    EXPECT_FALSE(v.rotator().enabled());
    EXPECT_TRUE(v.shown("Canvas (Controls)"));
}

TEST(ViewControls, TheCaptainsButtonTogglesTheDeckCameraAndTheCabinModels) {
    Views v;
    v.run(10.5);
    v.press("ViewChange (CAP VIEW)");
    // Read straight after the click with no frame in between, so the animator has to change state
    // within the press itself.
    EXPECT_EQ(v.deckState(), "CAMposCap");
    EXPECT_TRUE(v.shown("HullNorvess.Front.CapCab  HIRES"));
    EXPECT_FALSE(v.shown("HullNorvess.Front.CapCab  LOWRES"));
    v.press("ViewChange (CAP VIEW)");
    EXPECT_EQ(v.deckState(), "CAMposTop");
    EXPECT_FALSE(v.shown("HullNorvess.Front.CapCab  HIRES"));
    EXPECT_TRUE(v.shown("HullNorvess.Front.CapCab  LOWRES"));
    // A view switch resets the toggle: the next press goes to the captain again.
    v.press("ViewChangeHIDEnow");
    v.press("NextViewBridge");
    v.press("ViewChange (CAP VIEW)");
    EXPECT_EQ(v.deckState(), "CAMposCap");
}

TEST(ViewControls, ASecondActionPressRestartsTheThirtyFiveSecondTimer) {
    Views v;
    v.run(10.5);
    v.press("ViewChangeHIDEnow");
    v.press("ActionCambutton");
    // The shot's number is random, so the test checks its range and then that the number, the
    // stored name and the state being played agree.
    EXPECT_GE(v.views->ACopt, 1);
    EXPECT_LE(v.views->ACopt, 6);
    EXPECT_EQ(v.views->ACoptName, "ACTIONcam" + std::to_string(v.views->ACopt));
    EXPECT_EQ(v.obj("ACTION CAM")->getComponent<plat::Animator>()->currentStateName(), v.views->ACoptName);
    // The first timer would run out 35 s after the first press, which is 15 s after the second.
    // Still seeing the action camera 34.9 s after the second press shows that the old timer no
    // longer counts; 0.2 s later the new one has ended the shot.
    v.run(20);
    v.press("ActionCambutton");
    v.run(35 - 0.1);
    EXPECT_EQ(v.cameras(), "ACTION CAM");
    v.run(0.2);
    EXPECT_EQ(v.cameras(), "Rotate.Control");
    EXPECT_FALSE(v.shown("CanvasACam"));
    EXPECT_TRUE(v.rotator().enabled());
}

TEST(ViewControls, TheDrawnShotsCoverAllSixAndNothingElse) {
    Views v;
    v.run(10.5);
    std::set<int> seen;
    // No frame runs between the presses, so all the draws happen at the same game time. With an
    // even draw the chance that 200 presses miss one of the six numbers is below one in a hundred
    // million million, and the fixed seed keeps the outcome the same from run to run.
    for (int i = 0; i < 200; ++i) {
        v.press("ActionCambutton");
        seen.insert(v.views->ACopt);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(ViewControls, LeavingAnActionShotFromTheDeckKeepsTheToggleAndTheTelegraphCamera) {
    Views v;
    v.run(10.5);
    // Taken from the deck view, without visiting the free-roam view first. That is the difference
    // from the button table, where leaving the shot ends with the free-roam rig alone.
    v.press("ActionCambutton");
    v.press("ViewChangeActionBut");
    // The free-roam rig lies over the deck camera; the toggle still points at the free-roam view.
    EXPECT_TRUE(v.shown("Rotate.Control") && v.shown("CameraOnDecks"));
    EXPECT_EQ(v.telegraphCamera(), v.cameraOf("CameraOnDecks"));
    // True means that the next press of NextViewBridge goes to the free-roam view, as the
    // following lines show. When the flag is false, as after GoToRotateCam(), the same button goes
    // to the deck.
    EXPECT_TRUE(v.views->Views);
    v.press("NextViewBridge");
    EXPECT_EQ(v.cameras(), "Rotate.Control");
    EXPECT_EQ(v.telegraphCamera(), v.cameraOf("Rotate.Control"));
}

TEST(ViewControls, TheLateFreeRoamViewRemovesTheCaptainsButtonAndTheNextSwitchGoesToTheDeck) {
    Views v;
    v.run(10.5);
    v.press("PlungeView");
    // Called while the plunge view is open, so it also has to close that view's camera and canvas
    // before the free-roam rig is the only one on.
    v.views->GoToRotateCam();
    EXPECT_EQ(v.cameras(), "Rotate.Control");
    EXPECT_FALSE(v.shown("ViewChange (CAP VIEW)"));
    EXPECT_FALSE(v.shown("CanvasSetCam"));
    EXPECT_TRUE(v.shown("CANVAS...................."));
    EXPECT_FALSE(v.views->Views);
    EXPECT_EQ(v.telegraphCamera(), v.cameraOf("Rotate.Control"));
    v.press("NextViewBridge");
    EXPECT_EQ(v.cameras(), "CameraOnDecks");
}

TEST(ViewControls, MissionFailedFreezesOnTheTopView) {
    Views v({}, "NorvessaICE1");
    v.run(10.5);
    v.press("ViewChangeHIDEnow");
    // The failure arrives in the middle of an action shot, so MissionFailed() has to close the
    // shot's rig and canvas and not just change the deck camera.
    v.press("ActionCambutton");
    GameObject& holder = v.t.world->createObject("Mission");
    // The object is switched off while the component is added, and on again once DayNightControl
    // is set, so the menu does not start up with that field still empty.
    holder.setActive(false);
    auto& menu = holder.addComponent<MenuNorvessa>();
    menu.DayNightControl = v.obj("DAY NIGHT CONTROL...................................");
    holder.setActive(true);
    menu.MissionFailed();
    // No frame runs after MissionFailed(), so the camera, the canvases and the time scale must all
    // change within the call.
    EXPECT_EQ(v.cameras(), "CameraOnDecks");
    EXPECT_EQ(v.deckState(), "CAMposTop");
    EXPECT_TRUE(v.shown("Canvas (Controls)"));
    EXPECT_FALSE(v.shown("CANVAS....................") || v.shown("CanvasACam"));
    EXPECT_FALSE(v.rotator().enabled());
    EXPECT_FLOAT_EQ(v.t.world->time().timeScale(), 0.01f);
}

TEST(ViewControls, WithoutAStartCameraTheDeckViewShowsAtOnce) {
    Views v({"StartCamHolder"});
    EXPECT_EQ(v.cameras(), "CameraOnDecks");
    EXPECT_EQ(v.telegraphCamera(), v.cameraOf("CameraOnDecks"));
    // Runs past the ten-second mark to show that no late switch from the absent start camera
    // disturbs the deck view.
    v.run(11);
    EXPECT_EQ(v.cameras(), "CameraOnDecks");
}

TEST(ViewControls, WithoutOptionalRigsTheButtonsLeaveTheViewAlone) {
    Views v(
        {"StartCamHolder", "ACTION CAM", "CanvasACam", "CameraSET.posCAM", "HIRES", "PlungeView", "ViewChangeSetCam"});
    // The free-roam rig is still in this scene, so this press does change the view. The two
    // attempts at an action shot that follow have no rig to show and must leave it as it is.
    v.press("ViewChangeHIDEnow");
    v.press("ActionCambutton");
    v.views->ChangeActionCamSET1();
    EXPECT_EQ(v.cameras(), "Rotate.Control");
    v.press("ViewChangeActionBut");
    // These calls reach for objects that were dropped, such as the detailed cabin model and the
    // plunge camera. They have to skip what is absent, and the top view must still work after
    // them.
    v.views->ChangeCaptainsView();
    v.views->ExitSetCam();
    v.views->TOPdownView();
    EXPECT_EQ(v.cameras(), "CameraOnDecks");
    EXPECT_TRUE(v.shown("HullNorvess.Front.CapCab  LOWRES"));
}

TEST(ViewControls, WithNoRigsAtAllTheSceneRunsAndSaysSo) {
    // TOUCH CONTROLER is dropped as well, so a view switch finds no telegraph to hand a camera to,
    // and telegraphCamera() must not be called here.
    Views v({"CameraOnDecks", "Canvas (Controls)", "Rotate.Control", "CANVAS", "LOWRES", "TOUCH CONTROLER"});
    EXPECT_TRUE(v.t.log.contains("ViewControls: a camera rig"));
    for (const char* b : {"ViewChangeHIDEnow", "ActionCambutton", "NextViewBridge", "ViewChange (CAP VIEW)",
                          "PlungeView", "ViewChangeSetCam", "ViewChangeActionBut"})
        v.press(b);
    v.views->GoToRotateCam();
    v.views->TOPdownView();
    // Longer than both the 10 s of the start camera and the 35 s of an action shot, so a timer
    // started above would run out while the rigs are absent. Getting to the end without a crash is
    // the check.
    v.run(40);
}

// ---- the plunge-view trigger --------------------------------------------------------------------------------

namespace {
// Hands the trigger a contact directly, without colliders or a physics step, so the tests can
// check the effect on the next line. Each call creates a new object, and the tag is set both on
// that object and on the contact.
void touch(Views& v, GameObject& trigger, const char* tag) {
    GameObject& other = v.t.world->createObject(std::string("Other ") + tag);
    other.setTag(tag);
    plat::Contact c;
    c.object = &other;
    c.tag = tag;
    v.t.world->deliverContact(trigger, plat::ContactEvent::TriggerEnter, c);
}
} // namespace

TEST(SetCam, TheSeaEndsThePlungeViewOnceAndTheTriggerGoes) {
    Views v;
    v.run(10.5);
    GameObject& trigger = v.t.world->createObject("Plunge end");
    auto& set = trigger.addComponent<SetCam>();
    // Goes to the free-roam view first, which is where the end of the plunge view is expected to
    // lead back to.
    v.press("ViewChangeHIDEnow");
    v.press("PlungeView");
    // An unknown tag must not use up the trigger: the plunge camera stays on and the next contact
    // still counts.
    touch(v, trigger, "Untagged");
    EXPECT_EQ(v.cameras(), "CameraSET.posCAM");
    touch(v, trigger, "OceanSurface");
    EXPECT_FALSE(set.Once);
    EXPECT_EQ(v.cameras(), "Rotate.Control");
    EXPECT_FALSE(v.shown("PlungeView"));
    // The trigger switches itself off, and the PlungeView button is hidden too, so the plunge view
    // is not offered again.
    EXPECT_FALSE(trigger.activeSelf());
}

TEST(SetCam, TheDetectorCountsTooAndMissingObjectsAreSkipped) {
    // Without "DAY NIGHT CONTROL" the fixture's `views` is null and the trigger's own ViewControls
    // reference stays empty. The contact must still clear Once and switch the trigger off.
    Views v({"DAY NIGHT CONTROL", "PlungeView"});
    GameObject& trigger = v.t.world->createObject("Plunge end");
    auto& set = trigger.addComponent<SetCam>();
    EXPECT_FALSE(set.ViewControls);
    touch(v, trigger, "Detector");
    EXPECT_FALSE(set.Once);
    EXPECT_FALSE(trigger.activeSelf());
}
