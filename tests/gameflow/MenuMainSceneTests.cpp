// The main menu scene: no ship controller of its own, and the Loyalty Miles lock taking the tap.
#include "gameflow/SettingsKeys.h"
#include "liner/UserControl.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ScriptedInput.h"
#include "platform/Settings.h"
#include "platform/UiSystem.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

/// Loads MenuMain with a Loyalty Miles total, then taps the iceberg challenge's button where it shows.
std::string sceneAfterTappingTheIcebergChallenge(float miles) {
    test::GameWorld t;
    t.world->settings().setFloat(std::string(keys::LoyaltyMilesTotal), miles * 3.f); // shown as a third of the total
    std::string err;
    EXPECT_TRUE(t.world->loadScene("MenuMain", &err)) << err;
    t.frames(60);
    plat::GameObject* button = t.world->find("Button.IcebergChallenge");
    EXPECT_TRUE(button);
    if (!button) return "";
    const plat::Vec2 screen = t.world->input().screenSize();
    const plat::UiRect r = plat::UiSystem::screenRect(*button, screen);
    const float x = (r.x + r.width / 2) * 1280.f / screen.x, y = (screen.y - (r.y + r.height / 2)) * 720.f / screen.y;
    auto input = plat::ScriptedInput::fromText(
        R"({"events": [{"at": 1.2, "tap": [)" + std::to_string(x) + ", " + std::to_string(y) + "]}]}", "tap", err);
    EXPECT_TRUE(input) << err;
    t.world->input().addSource(std::move(input));
    t.frames(30);
    return t.world->activeSceneName();
}

} // namespace

TEST(MenuMainScene, CarriesNoShipController) {
    test::GameWorld t;
    std::string err;
    ASSERT_TRUE(t.world->loadScene("MenuMain", &err)) << err;
    EXPECT_TRUE(t.world->findComponents<UserControl>(true).empty());
}

TEST(MenuMainScene, TheLoyaltyMilesLockTakesTheTapBelowThirtyMiles) {
    EXPECT_EQ(sceneAfterTappingTheIcebergChallenge(10.f), "MenuMain");
    EXPECT_EQ(sceneAfterTappingTheIcebergChallenge(40.f), "NorvessaICE1");
}
