// The menu scene played with taps at the buttons' places on the 1280x720 screen: every game scene, the
// volcano and both demo scenes are reached, each in a run of its own.
#include "gameflow/SettingsKeys.h"
#include "platform/ScriptedInput.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

struct Route {
    const char* scene;
    const char* taps; // the events of the scripted input
};

class MenuRoutes : public ::testing::TestWithParam<Route> {};

} // namespace

TEST_P(MenuRoutes, TapsReachTheScene) {
    const Route& r = GetParam();
    test::GameWorld t;
    // Enough Loyalty Miles to open the iceberg challenge's lock.
    t.world->settings().setFloat(keys::LoyaltyMilesTotal, 95.f);
    std::string err;
    auto input = plat::ScriptedInput::fromText(std::string(R"({"events": [)") + r.taps + "]}", "script", err);
    ASSERT_TRUE(input) << err;
    t.world->input().addSource(std::move(input));
    ASSERT_TRUE(t.world->loadScene("MenuMain", &err)) << err;
    for (int i = 0; i < 600 && t.world->activeSceneName() == "MenuMain"; ++i) t.frames(1);
    EXPECT_EQ(t.world->activeSceneName(), r.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuRoutes,
    ::testing::Values(Route{"NorvessaSINK", R"({"at": 1, "tap": [210, 350]})"},
                      Route{"NorvessaICE1", R"({"at": 1, "tap": [210, 210]})"},
                      Route{"NorvessaICE2pack", R"({"at": 1, "tap": [210, 280]})"},
                      Route{"NorvessaICE1fenmarra", R"({"at": 1, "tap": [210, 440]})"},
                      Route{"NorvessaICE1fenmarra2", R"({"at": 1, "tap": [210, 510]})"},
                      Route{"MainVolcano", R"({"at": 0.5, "tap": [1000, 670]}, {"at": 2.5, "tap": [530, 425]})"},
                      Route{"HandsDemoScene", R"({"at": 0.5, "tap": [1000, 670]}, {"at": 2.5, "tap": [750, 425]})"},
                      Route{"HandGestures", R"({"at": 0.5, "tap": [1000, 670]}, {"at": 2.5, "tap": [530, 480]})"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.scene); });
