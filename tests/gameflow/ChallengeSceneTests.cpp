// The challenge scenes played through: a steered run out of the ice field, and a mine ending the mine run.
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "support/SceneRun.h"

#include <gtest/gtest.h>

using Challenge = test::SceneRun;

TEST(ChallengeScene, ASteeredRunOutOfTheIceFieldStoresItsTimeAndReturnsToTheMenu) {
    // Full ahead, a nudge to port and back, into the lane between the bergs.
    Challenge c("NorvessaICE1", R"({"events": [
        {"at": 2, "joystick": {"name": "Variable Joystick Right", "x": -1}},
        {"at": 10, "joystick": {"name": "Variable Joystick Right", "x": 1}},
        {"at": 11, "swipe": {"from": [1085, 609], "to": [1165, 609], "seconds": 0.3}},
        {"at": 18, "joystick": {"name": "Variable Joystick Right", "x": 0}}]})");
    c.seconds(200);
    const float time = c.t.world->settings().getFloat("FastesttimeV2_EASY");
    EXPECT_GT(time, 150.f);
    EXPECT_LT(time, 200.f);
    EXPECT_EQ(c.t.world->settings().getInt(std::string(keys::RunCompleted)), 1);
    c.seconds(100); // one game second at 0.01
    EXPECT_EQ(c.t.world->activeSceneName(), "MenuMain");
}

TEST(ChallengeScene, AMineEndsTheMineRunWithTheMissionFailedAndNoRecord) {
    Challenge c("NorvessaICE1fenmarra", R"({"events": []})");
    c.seconds(60);
    plat::GameObject* panel = c.t.world->find("MISSION FAILED");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    c.seconds(300);
    EXPECT_FALSE(c.t.world->settings().hasKey("FastesttimeV2mine_EASY"));
    EXPECT_FALSE(c.t.world->settings().hasKey("FastesttimeV2mine_HARD"));
}
