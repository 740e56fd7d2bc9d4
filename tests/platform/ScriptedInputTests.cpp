// Scripted input: touches frame by frame, user-interface events, and bad scripts.
#include "platform/Input.h"
#include "platform/ScriptedInput.h"

#include <gtest/gtest.h>

using plat::Input;
using plat::TouchPhase;

namespace {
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
    auto tap = play(R"({"events": [{"at": 0, "tap": [10, 10]}]})", 4);
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_EQ(tap[0].first, TouchPhase::Began);
    EXPECT_EQ(tap[1].first, TouchPhase::Ended);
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
    ASSERT_EQ(in.uiEvents().size(), 1u);
    EXPECT_EQ(in.uiEvents()[0].text, "Ann");
    in.beginFrame(0.4);
    EXPECT_TRUE(in.uiEvents().empty());
}

TEST(ScriptedInput, BadScriptsAreRefusedWithThePlace) {
    for (const char* bad :
         {"{", R"({"events": {}})", R"({"events": [{"tap": [1, 2]}]})", R"({"events": [{"at": 1, "tap": [1]}]})",
          R"({"events": [{"at": 1, "fly": 2}]})", R"({"events": [{"at": 1, "tap": [1, 2], "button": "x"}]})"}) {
        std::string err;
        EXPECT_FALSE(plat::ScriptedInput::fromText(bad, "script.json", err)) << bad;
        EXPECT_NE(err.find("script.json"), std::string::npos) << err;
    }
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
    in.beginFrame(0.3);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    in.beginFrame(0.4);
    EXPECT_EQ(in.touchCount(), 0);
}
