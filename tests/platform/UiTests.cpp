// The user interface's logic on the null renderer: button clicks and listeners, scene bindings, touches on
// buttons and joysticks, scripted events, the input field, and canvases that do not show.
#include "support/TestWorld.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Joystick.h"
#include "platform/PlatformTypes.h"
#include "platform/Render.h"
#include "platform/ScriptedInput.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"

#include <gtest/gtest.h>

using plat::Button;
using plat::InputField;
using plat::Joystick;

namespace {

// Reference pixels (y up): "Go" spans x 100..300, y 100..200; "Cover" lies over its right part (x 250..350);
// the joystick's centre is at (1080, 200) with a radius of 100.
const char* kScene = R"({"objects": [
  {"name": "Target", "components": [{"type": "Probe", "id": "probe"}]},
  {"name": "View", "id": "view", "components": [{"type": "Camera", "id": "cam"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"clickTargets": ["probe", "probe"], "clickOperations": ["Bump", "Bump"]}}],
     "children": [{"name": "Go Label", "components": [{"type": "Text", "fields": {"text": "Go"}}]}]},
    {"name": "Cover", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [250, 100], "sizeDelta": [100, 100]}},
      {"type": "Image"}]},
    {"name": "Variable Joystick Right", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 200],
        "sizeDelta": [200, 200]}},
      {"type": "Image"},
      {"type": "Joystick", "fields": {"handle": "knob"}}],
     "children": [{"name": "Knob", "id": "knob", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Name Field", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [300, 60]}},
      {"type": "Image"},
      {"type": "InputField", "fields": {"characterLimit": 5, "textComponent": "typed", "placeholder": "hint"}}],
     "children": [
      {"name": "Typed", "components": [{"type": "Text", "id": "typed"}]},
      {"name": "Hint", "components": [{"type": "Text", "id": "hint", "fields": {"text": "Enter Captain Name"}}]}]}
  ]},
  {"name": "Camera Canvas", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": "cam",
     "sortingOrder": 5}}], "children": [
    {"name": "Camera Button", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 100]}},
      {"type": "Image"}, {"type": "Button"}]}]}
]})";

class Ui : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene names types such as Button and Joystick, so they have to be registered before
        // the text is loaded.
        plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders());
        std::string err;
        ASSERT_TRUE(t.loadText(kScene, &err)) << err;
    }
    // Takes the events as comma-separated JSON objects and wraps them into a full script. Points
    // in it are in reference pixels with y down from the top of a 1280 x 720 screen, while the
    // layout counts y up: a tap at y 570 lands at layout y 150.
    void script(const std::string& events) {
        std::string err;
        auto s = plat::ScriptedInput::fromText(R"({"events": [)" + events + "]}", "test", err);
        ASSERT_TRUE(s) << err;
        t.world->input().addSource(std::move(s));
    }
    // Gives null when no object of that name is found, so a misspelt name ends in a null pointer
    // at the caller.
    template <class T> T* on(const char* name) {
        plat::GameObject* o = t.world->find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Needs the Target object to exist, as the result is used without a null check. One full click
    // of Go adds 2, because the scene binds Bump twice.
    int bumps() { return on<test::Probe>("Target")->Count; }
    test::TestWorld t;
};

} // namespace

// ---- buttons ------------------------------------------------------------------------------------------

TEST_F(Ui, ClickRunsBindingsThenListenersInOrder) {
    auto* b = on<Button>("Go");
    std::vector<std::string> calls;
    // Records the count at the moment it is called, which proves that the bindings ran earlier and
    // not merely that they ran.
    b->addListener([&] { calls.push_back("first:" + std::to_string(bumps())); });
    b->addListener([&] { calls.push_back("second"); });
    b->click();
    EXPECT_EQ(bumps(), 2); // both bindings ran before the listeners
    EXPECT_EQ(calls, (std::vector<std::string>{"first:2", "second"}));
}

TEST_F(Ui, ListenersRemovedDuringAClickStillFinishThatClick) {
    auto* b = on<Button>("Go");
    std::vector<int> calls;
    // The listener still uses its captures after removing itself, so the click has to keep its
    // callbacks alive until it ends. The listener added here must wait for the next click.
    b->addListener([&] { calls.push_back(1), b->removeAllListeners(), b->addListener([&] { calls.push_back(9); }); });
    b->addListener([&] { calls.push_back(2); });
    b->click();
    // The first click finishes with the listeners it began with, so 2 is still called and 9 is
    // not.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    b->click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 9}));
    b->removeAllListeners();
    b->click();
    EXPECT_EQ(b->listenerCount(), 0);
    // Three clicks with two bindings each make 6.
    EXPECT_EQ(bumps(), 6); // the scene's bindings survive removeAllListeners
}

TEST_F(Ui, BrokenBindingsAreLoggedAndSkipped) {
    t.watch.allow("has no operation");
    t.watch.allow("names no operation");
    auto* b = on<Button>("Go");
    // Operations and targets are paired by index, so a third operation needs the third target
    // added below. Binding 0 runs, binding 1 names an unknown operation and binding 2 an empty
    // one, which leaves a count of 1.
    b->clickOperations = {"Bump", "NoSuchOp", ""};
    b->clickTargets.push_back(b->clickTargets[0]);
    b->click();
    EXPECT_EQ(bumps(), 1);
    EXPECT_TRUE(t.log.contains("NoSuchOp"));
    EXPECT_TRUE(t.log.contains("binding 2 names no operation"));
    // The count must be read before this point, since bumps() looks up Target.
    t.world->destroy(t.world->find("Target"));
    t.frames(1);
    b->click();
    EXPECT_TRUE(t.log.contains("the target of Bump is missing"));
}

// Scene data that binds a click back to itself, directly or through another button, is one logged error per
// click: the click's other bindings run once, and nothing recurses until the stack runs out.
TEST_F(Ui, AClickThatComesBackToItsOwnButtonRunsOnce) {
    t.watch.allow("clicks itself again");
    auto* go = on<Button>("Go");
    auto* other = on<Button>("Camera Button");
    // Target and operation are added together to keep the two lists paired.
    go->clickTargets.emplace_back(go);
    go->clickOperations.push_back("Click");
    go->click();
    // The two Bumps run once; the third binding asks for the click already under way and is
    // skipped, so the count is 2 and not 4.
    EXPECT_EQ(bumps(), 2);
    EXPECT_TRUE(t.log.contains("Button 'Go': a click that clicks itself again is skipped"));
    // Now the loop goes through both buttons: Camera Button clicks Go, Go bumps twice and clicks
    // Camera Button, whose click is still running. The error therefore names Camera Button, where
    // the loop began.
    go->clickTargets.back() = plat::Ref<plat::Component>(other);
    other->clickTargets = {plat::Ref<plat::Component>(go)};
    other->clickOperations = {"Click"};
    t.log.clearRecorded();
    other->click();
    EXPECT_EQ(bumps(), 4);
    EXPECT_TRUE(t.log.contains("Button 'Camera Button': a click that clicks itself again is skipped"));
    // This also shows that the mark of a running click is cleared when the click ends; otherwise
    // the count would stay at 4.
    go->click(); // and the buttons click as before afterwards
    EXPECT_EQ(bumps(), 6);
}

TEST_F(Ui, NotInteractableButtonsDoNotClick) {
    auto* b = on<Button>("Go");
    b->interactable = false;
    b->click();
    // Covers the other two ways to click, by name and by touch. Three frames leave time for the
    // tap to go down and lift again.
    script(R"({"at": 0, "button": "Go"}, {"at": 0, "tap": [200, 570]})");
    t.frames(3);
    EXPECT_EQ(bumps(), 0);
    EXPECT_TRUE(t.log.contains("the button 'Go' is not interactable"));
}

// ---- scripted events ----------------------------------------------------------------------------------

TEST_F(Ui, ScriptedButtonClicksTheFirstActiveObjectOfThatName) {
    script(R"({"at": 0.05, "button": "Go"}, {"at": 0.05, "button": "Nowhere"})");
    // A frame is 1/60 s: two frames make 0.033 s, before the event at 0.05 s, and four make 0.067
    // s, after it.
    t.frames(2);
    EXPECT_EQ(bumps(), 0);
    t.frames(2);
    EXPECT_EQ(bumps(), 2);
    EXPECT_TRUE(t.log.contains("no active button named 'Nowhere'"));
    // With its only match inactive, the scripted click finds no button and the count stays at 2.
    t.world->find("Go")->setActive(false);
    script(R"({"at": 0, "button": "Go"})");
    t.frames(1);
    EXPECT_EQ(bumps(), 2);
}

TEST_F(Ui, ScriptedJoystickHoldsItsValueUntilTheNextEvent) {
    auto* j = Joystick::find(*t.world, "Variable Joystick Right");
    ASSERT_TRUE(j);
    script(R"({"at": 0, "joystick": {"name": "Variable Joystick Right", "x": 0.7}},
              {"at": 1, "joystick": {"name": "Variable Joystick Right", "x": -3}})");
    // Half a second after a single event the value still stands; nothing has to repeat it each
    // frame.
    t.frames(30);
    EXPECT_FLOAT_EQ(j->horizontal(), 0.7f);
    // Seventy frames in all make 1.17 s, past the second event.
    t.frames(40);
    EXPECT_FLOAT_EQ(j->horizontal(), -1.f); // clamped to the axis range
    // Neither event gives a y, and the axis then rests at 0.
    EXPECT_FLOAT_EQ(j->vertical(), 0.f);
}

// ---- touches ------------------------------------------------------------------------------------------

TEST_F(Ui, ATapClicksWhenLetGoOverTheButtonItBeganOn) {
    // Layout point (200, 150): inside Go and left of Cover, which starts at x 250.
    script(R"({"at": 0, "tap": [200, 570]})");
    // The first frame only presses. The click comes with the lift in the second frame.
    t.frames(1);
    EXPECT_TRUE(on<Button>("Go")->pressed());
    EXPECT_EQ(bumps(), 0);
    t.frames(1);
    EXPECT_EQ(bumps(), 2);
    EXPECT_FALSE(on<Button>("Go")->pressed());
}

TEST_F(Ui, TouchesReachOnlyTheTopmostElement) {
    // On the cover (drawn later, over the button) and beside everything: no click. A swipe that leaves the
    // button before it lifts: no click either. A touch on the label reaches the button under it.
    script(R"({"at": 0, "tap": [275, 570]}, {"at": 0.1, "tap": [600, 100]},
              {"at": 0.2, "swipe": {"from": [150, 570], "to": [600, 100], "seconds": 0.1}},
              {"at": 0.5, "tap": [150, 600]})");
    // 25 frames make 0.42 s, enough for both taps and the swipe, which ends at 0.3 s, but short of
    // the tap at 0.5 s.
    t.frames(25);
    EXPECT_EQ(bumps(), 0);
    t.frames(10);
    EXPECT_EQ(bumps(), 2);
    // The hit test names the label, the topmost element there, and not the button. The click
    // counted above therefore reached Go through its child.
    EXPECT_EQ(plat::UiSystem::hitTest(*t.world, t.world->input().fromReference({150, 600}))->name(), "Go Label");
}

TEST_F(Ui, JoystickFollowsTheTouchThatHoldsItAndReturnsWhenLetGo) {
    auto* j = Joystick::find(*t.world, "Variable Joystick Right");
    // Both swipes begin on the joystick's centre, (1080, 200) in the layout. The first ends 50
    // pixels right and 50 up, because a falling y in the script means upwards.
    script(R"({"at": 0, "swipe": {"from": [1080, 520], "to": [1130, 470], "seconds": 0.5}},
              {"at": 1, "swipe": {"from": [1080, 520], "to": [1500, 520], "seconds": 0.2}})");
    t.frames(15); // half way: 25 pixels right and up of a 100-pixel radius
    EXPECT_NEAR(j->horizontal(), 0.25f, 1e-4f);
    EXPECT_NEAR(j->vertical(), 0.25f, 1e-4f);
    EXPECT_TRUE(j->held());
    // The knob is offset in pixels, the value times the radius: 0.25 x 100 = 25.
    EXPECT_NEAR(t.world->find("Knob")->getComponent<plat::RectTransform>()->anchoredPosition.x, 25.f, 1e-3f);
    t.frames(20); // lifted
    EXPECT_FLOAT_EQ(j->horizontal(), 0.f);
    EXPECT_FALSE(j->held());
    // Frame 70 is at 1.17 s, before the second swipe lifts at 1.2 s. Read any later, the value
    // would be back at 0.
    t.frames(35);
    EXPECT_FLOAT_EQ(j->horizontal(), 1.f); // dragged past the rim: full deflection
}

// A joystick hidden while a finger holds it lets go for good: the finger moving on does not steer it.
TEST_F(Ui, AJoystickHiddenWhileHeldStaysCentredAsTheFingerMovesOn) {
    auto* j = Joystick::find(*t.world, "Variable Joystick Right");
    plat::GameObject* stick = &j->gameObject();
    // The swipe lasts a full second, so the finger is still down through all 40 frames of this
    // test.
    script(R"({"at": 0, "swipe": {"from": [1080, 520], "to": [1180, 520], "seconds": 1}})");
    t.frames(15);
    EXPECT_GT(j->horizontal(), 0.f);
    stick->setActive(false);
    // Checked with no frame in between: hiding lets go at once, not at the next update.
    EXPECT_FLOAT_EQ(j->horizontal(), 0.f);
    t.frames(15);
    EXPECT_FLOAT_EQ(j->horizontal(), 0.f) << "a hidden joystick still follows the finger";
    EXPECT_FALSE(j->held());
    // At 0.5 s the finger is still down and moving. Holding has to begin with a new touch, so
    // being shown again must not pick up the old one.
    stick->setActive(true);
    t.frames(10);
    EXPECT_FLOAT_EQ(j->horizontal(), 0.f) << "the finger that held it before it was hidden took it back";
}

TEST_F(Ui, CameraSpaceCanvasTakesTouchesOnlyWhileItsCameraIsOn) {
    // The point is 50 pixels from the top left, where Camera Button covers 100 x 100. The hit test
    // takes window pixels, hence the conversion.
    plat::Vec2 corner = t.world->input().fromReference({50, 50});
    EXPECT_EQ(plat::UiSystem::hitTest(*t.world, corner)->name(), "Camera Button");
    plat::GameObject* view = t.world->find("View");
    view->setActive(false);
    // Nothing else lies in this corner, so a canvas whose camera is off leaves no hit at all.
    EXPECT_EQ(plat::UiSystem::hitTest(*t.world, corner), nullptr);
    view->setActive(true);
    t.world->find("Camera Canvas")->getComponent<plat::Canvas>()->worldCamera = {};
    EXPECT_NE(plat::UiSystem::hitTest(*t.world, corner), nullptr); // without a camera it acts as an overlay
}

TEST_F(Ui, LayoutScalesTheReferenceScreenToTheWindow) {
    // Twice the reference size in both directions, so each edge and length of Go doubles: x 100
    // becomes 200, width 200 becomes 400.
    t.world->input().setScreenSize({2560.f, 1440.f});
    plat::UiRect r = plat::UiSystem::screenRect(*t.world->find("Go"), t.world->input().screenSize());
    EXPECT_FLOAT_EQ(r.x, 200.f);
    EXPECT_FLOAT_EQ(r.y, 200.f);
    EXPECT_FLOAT_EQ(r.width, 400.f);
    EXPECT_FLOAT_EQ(r.height, 200.f);
    // Scripts keep to reference pixels whatever the window size, so the tap that hits Go at the
    // normal size hits it here too.
    script(R"({"at": 0, "tap": [200, 570]})");
    t.frames(2);
    EXPECT_EQ(bumps(), 2);
}

// ---- input field --------------------------------------------------------------------------------------

TEST_F(Ui, ScriptedTextTypesCutsToTheLimitAndEndsTheEdit) {
    auto* f = on<InputField>("Name Field");
    std::vector<std::string> changed, ended;
    f->addValueChangedListener([&](const std::string& s) { changed.push_back(s); });
    f->addEndEditListener([&](const std::string& s) { ended.push_back(s); });
    EXPECT_TRUE(on<plat::Text>("Hint")->enabled());
    // Seven characters against a limit of 5. Listeners hear the text once and already cut, never
    // the full "Captain".
    script(R"({"at": 0, "text": {"field": "Name Field", "value": "Captain"}})");
    t.frames(1);
    EXPECT_EQ(f->text, "Capta");
    EXPECT_EQ(changed, (std::vector<std::string>{"Capta"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Capta"}));
    EXPECT_EQ(on<plat::Text>("Typed")->text, "Capta");
    EXPECT_FALSE(on<plat::Text>("Hint")->enabled());
    // The placeholder follows the text within the same call; no frame has to pass.
    f->setText("");
    EXPECT_TRUE(on<plat::Text>("Hint")->enabled());
}

TEST_F(Ui, AValueChangedListenerMayShortenTheText) {
    t.watch.allow("keep changing the text");
    auto* f = on<InputField>("Name Field");
    // Zero means no limit here, so all seven characters reach the listener.
    f->characterLimit = 0;
    std::vector<std::string> seen;
    f->addValueChangedListener([&](const std::string& s) {
        seen.push_back(s);
        // The length check is what lets this settle: the inner call brings "Åle", which has 3
        // characters, and no further change follows. Lengths count characters and not bytes, as Å
        // takes two bytes in UTF-8.
        if (plat::utf8Length(s) > 3) f->setText(plat::utf8Prefix(s, 3));
    });
    f->typeText("Ålesund");
    EXPECT_EQ(f->text, "Åle");
    EXPECT_EQ(seen, (std::vector<std::string>{"Ålesund", "Åle"}));
    // A listener that never settles is cut off instead of recursing for ever.
    f->removeAllListeners();
    int n = 0;
    // Each call sets a new number, so the text differs every time and the field itself must stop
    // the chain.
    f->addValueChangedListener([&](const std::string&) { f->setText(std::to_string(++n)); });
    f->setText("x");
    // The bound is loose on purpose: it checks that the chain ends early, not after how many
    // rounds.
    EXPECT_LT(n, 20);
    EXPECT_TRUE(t.log.contains("keep changing the text"));
}

// When one listener changes the text, the listeners after it hear the new text only: none is left holding a
// text the field no longer has.
TEST_F(Ui, ListenersAfterOneThatChangesTheTextHearOnlyTheNewText) {
    auto* f = on<InputField>("Name Field");
    f->characterLimit = 0;
    std::vector<std::string> first, second;
    f->addValueChangedListener([&](const std::string& s) {
        first.push_back(s);
        if (plat::utf8Length(s) > 3) f->setText(plat::utf8Prefix(s, 3));
    });
    f->addValueChangedListener([&](const std::string& s) { second.push_back(s); });
    f->setText("Ålesund");
    EXPECT_EQ(f->text, "Åle");
    EXPECT_EQ(first, (std::vector<std::string>{"Ålesund", "Åle"}));
    // One call, not two: the listener gets neither the outdated text nor the new text a second
    // time.
    EXPECT_EQ(second, (std::vector<std::string>{"Åle"}));
}

TEST_F(Ui, TouchFocusesTheFieldAndTypingGoesIntoIt) {
    auto* f = on<InputField>("Name Field");
    std::vector<std::string> ended;
    f->addEndEditListener([&](const std::string& s) { ended.push_back(s); });
    // The first tap is the centre of the screen, where the field lies; the second falls on no
    // element.
    script(R"({"at": 0, "tap": [640, 360]}, {"at": 0.2, "tap": [600, 100]})");
    t.frames(1);
    // Focus comes with the press, one frame in, without waiting for the lift.
    EXPECT_TRUE(f->focused());
    EXPECT_TRUE(t.world->renderer().keyboard().wanted);
    // The test plays the keyboard's part by filling in what was typed since the last frame.
    t.world->renderer().keyboard().typed = "Abc";
    t.frames(1);
    // Backspaces apply before new text: "Abc" becomes "Ab", then "Abz". The other way round the z
    // would be deleted and "Abc" would remain.
    t.world->renderer().keyboard().backspaces = 1;
    t.world->renderer().keyboard().typed = "z";
    t.frames(1);
    EXPECT_EQ(f->text, "Abz");
    // Fifteen frames in all make 0.25 s, past the tap at 0.2 s. The text stays "Abz" meanwhile, so
    // keyboard input is used up by the frame that reads it and not entered again.
    t.frames(12); // a tap elsewhere ends the edit
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Abz"}));
}
