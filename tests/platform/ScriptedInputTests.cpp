// Scripted input: touches frame by frame, user-interface events, and bad scripts.
#include "platform/Input.h"
#include "platform/ScriptedInput.h"

#include <gtest/gtest.h>

using plat::Input;
using plat::TouchPhase;

namespace {
// Runs a script through a fresh Input and records the first touch of every frame that has one.
// Frames without a touch add nothing, so the length of the result tells how many frames the finger
// was there. Frame f runs at f / fps, so at 10 frames a second the first one is at 0.1, not 0.
std::vector<std::pair<TouchPhase, plat::Vec2>> play(const std::string& script, int frames, double fps = 10) {
    std::string err;
    auto s = plat::ScriptedInput::fromText(script, "test", err);
    EXPECT_TRUE(s) << err;
    Input in;
    in.addSource(std::move(s));
    std::vector<std::pair<TouchPhase, plat::Vec2>> out;
    for (int f = 1; f <= frames; ++f) {
        in.beginFrame(f / fps);
        if (in.touchCount() > 0) out.emplace_back(in.touch(0).phase, in.touch(0).position);
    }
    return out;
}
} // namespace

TEST(ScriptedInput, SwipeBeginsMovesReachesItsEndThenLifts) {
    // The swipe runs from 0.1 to 0.3, so the frames show 100 at 0.1, halfway 200 at 0.2, 300 at
    // 0.3, and the lift at 0.4. Frames five and six have no touch and leave the size at 4. On a
    // 720-high screen, 700 from the top is 20 from the bottom.
    auto t = play(R"({"events": [{"at": 0.1, "swipe": {"from": [100, 700], "to": [300, 700], "seconds": 0.2}}]})", 6);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].first, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t[0].second.x, 100.f);
    EXPECT_FLOAT_EQ(t[0].second.y, 20.f); // origin moves to the bottom left
    EXPECT_EQ(t[1].first, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(t[1].second.x, 200.f);
    EXPECT_FLOAT_EQ(t[2].second.x, 300.f);
    EXPECT_EQ(t[3].first, TouchPhase::Ended);
}

TEST(ScriptedInput, TapAndHold) {
    // Time 0 falls before the first frame at 0.1, so the tap must wait for that frame and not be
    // dropped. It then takes two frames, down and up.
    auto tap = play(R"({"events": [{"at": 0, "tap": [10, 10]}]})", 4);
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_EQ(tap[0].first, TouchPhase::Began);
    EXPECT_EQ(tap[1].first, TouchPhase::Ended);
    // Unlike a swipe, which shows its end point and lifts one frame later, a hold lifts on the
    // frame that reaches its end.
    auto hold = play(R"({"events": [{"at": 0, "hold": {"at": [10, 10], "seconds": 0.3}}]})", 8);
    ASSERT_EQ(hold.size(), 3u); // down at 0.1, held at 0.2, lifted at 0.3
    EXPECT_EQ(hold[1].first, TouchPhase::Stationary);
    EXPECT_EQ(hold[2].first, TouchPhase::Ended);
}

TEST(ScriptedInput, UiEventsArriveOnTheirFrameOnly) {
    std::string err;
    auto s = plat::ScriptedInput::fromText(
        R"({"events": [{"at": 0.2, "button": "PLAY"}, {"at": 0.2, "joystick": {"name": "Variable Joystick Right", "x": 3}},
                       {"at": 0.3, "text": {"field": "Name", "value": "Ann"}}]})",
        "t", err);
    ASSERT_TRUE(s) << err;
    Input in;
    in.addSource(std::move(s));
    in.beginFrame(0.1);
    EXPECT_TRUE(in.uiEvents().empty());
    in.beginFrame(0.2);
    ASSERT_EQ(in.uiEvents().size(), 2u);
    EXPECT_EQ(in.uiEvents()[0].target, "PLAY");
    EXPECT_FLOAT_EQ(in.uiEvents()[1].value, 1.f); // clamped to the axis
    in.beginFrame(0.3);
    // beginFrame replaces the list of the frame before, so the two events of 0.2 are gone here.
    ASSERT_EQ(in.uiEvents().size(), 1u);
    EXPECT_EQ(in.uiEvents()[0].text, "Ann");
    in.beginFrame(0.4);
    EXPECT_TRUE(in.uiEvents().empty());
}

TEST(ScriptedInput, BadScriptsAreRefusedWithThePlace) {
    // In order: JSON cut short, events that are not a list, an event without a time, a tap with
    // one coordinate, an unknown action, and two actions in one event.
    for (const char* bad :
         {"{", R"({"events": {}})", R"({"events": [{"tap": [1, 2]}]})", R"({"events": [{"at": 1, "tap": [1]}]})",
          R"({"events": [{"at": 1, "fly": 2}]})", R"({"events": [{"at": 1, "tap": [1, 2], "button": "x"}]})"}) {
        std::string err;
        EXPECT_FALSE(plat::ScriptedInput::fromText(bad, "script.json", err)) << bad;
        EXPECT_NE(err.find("script.json"), std::string::npos) << err;
    }
}

// Scripts as a clumsy or hostile user writes them: each refused with the file and the JSON place.
TEST(ScriptedInput, HostileScriptsAreRefusedNamingThePlace) {
    struct Case {
        std::string script, message;
    };
    // Two numbers are refused at different stages: 1e39 fits a double but not a float, whose
    // largest value is about 3.4e38, so the message can name its place; 91e398 is beyond double as
    // well and counts as malformed JSON.
    const std::vector<Case> cases = {
        {R"({"events": [{"at": 0, "swipe": {"from": [0, 0], "to": [1, 1], "seconds": "x"}}]})",
         "at /events/0/swipe/seconds: expected seconds"},
        {R"({"events": [{"at": 0, "swipe": {"from": [0, 0], "to": [1, 1], "second": 1}}]})",
         "at /events/0/swipe/second: unknown key 'second'"},
        {R"({"events": [{"at": 0, "hold": {"at": [0, 0], "seconds": 1, "force": 2}}]})",
         "/events/0/hold/force: unknown key"},
        {R"({"events": [{"at": 0, "joystick": {"name": "J", "x": "left"}}]})",
         "at /events/0/joystick/x: expected a number"},
        {R"({"events": [{"at": 0, "text": {"field": "F", "value": 5}}]})", "at /events/0/text/value: expected text"},
        {R"({"events": [{"at": 0, "tap": [1e39, 0]}]})", "at /events/0/tap: a number is out of the float range"},
        {R"({"events": [{"at": 91e398, "tap": [0, 0]}]})", "malformed JSON"},
        {R"({"events": [{"at": -1, "tap": [0, 0]}]})", "at /events/0/at: expected seconds, 0 or more"},
        {R"({"events": [], "speed": 2})", "at /: unknown key 'speed'"},
        {R"({"events": [{"at": 0, "hold": {"at": [0, 0]}}]})", "at /events/0/hold: needs \"seconds\""},
        {R"({"events": )" + std::string(10000, '[') + std::string(10000, ']') + "}",
         "nested more than 256 levels deep"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(plat::ScriptedInput::fromText(c.script, "script.json", err)) << c.script.substr(0, 80);
        // rfind with position 0 can match at the very start alone, so this checks that the message
        // begins with the file name.
        EXPECT_EQ(err.rfind("script.json: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(ScriptedInput, EventsFireOnceInTimeOrderWhateverTheirOrderInTheFile) {
    std::string err;
    auto s = plat::ScriptedInput::fromText(R"({"events": [{"at": 0.3, "button": "C"}, {"at": 0.1, "button": "A"},
                                                            {"at": 0.1, "button": "B"}]})",
                                           "script.json", err);
    ASSERT_TRUE(s) << err;
    Input in;
    in.addSource(std::move(s));
    std::vector<std::string> pressed;
    // Six frames run past the last event at 0.3, so an event that fired twice would show up as an
    // extra entry. A and B share a time and keep their file order.
    for (int f = 1; f <= 6; ++f) {
        in.beginFrame(f / 10.0);
        for (auto& e : in.uiEvents()) pressed.push_back(e.target);
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(Input, MouseStandsInForOneTouch) {
    Input in;
    in.setMousePosition({5, 5});
    in.setMouseButton(0, true);
    in.beginFrame(0.1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.mouseButtonDown(0));
    in.beginFrame(0.2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.setMouseButton(0, false);
    // The release still has a touch on its own frame, in phase Ended; the count drops to 0 on the
    // next frame.
    in.beginFrame(0.3);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    in.beginFrame(0.4);
    EXPECT_EQ(in.touchCount(), 0);
}
