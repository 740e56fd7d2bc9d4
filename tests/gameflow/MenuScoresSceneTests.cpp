// The menu's boards and the captain-name input in the menu scene: a typed name is stored, and a stored race
// time is promoted with that name.
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/ScriptedInput.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

std::string boardText(test::GameWorld& t, const char* name) {
    plat::GameObject* o = t.world->find(name);
    return o ? o->getComponent<plat::Text>()->text : "(missing)";
}

} // namespace

TEST(MenuScoresScene, ATypedNameIsStoredAndAStoredTimeIsPromotedUnderIt) {
    test::GameWorld t;
    std::string err;
    auto input = plat::ScriptedInput::fromText(
        R"({"events": [{"at": 0.5, "text": {"field": "CaptainName.Input", "value": "Edith Harland"}}]})", "script",
        err);
    ASSERT_TRUE(input) << err;
    t.world->input().addSource(std::move(input));
    ASSERT_TRUE(t.world->loadScene("MenuMain", &err)) << err;
    t.frames(60);
    plat::SettingsStore& store = t.world->settings();
    EXPECT_EQ(store.getString(keys::PlayerName), "Edith Harland");
    EXPECT_EQ(boardText(t, "CaptainName.Text"), "Edith Harland");
    EXPECT_EQ(boardText(t, "TOPSCORE.ICE1"), "No ICE1 score yet for EASY");

    // What the race tracker leaves after a finished iceberg run; back in the menu the board promotes it.
    store.setFloat("FastesttimeV2_EASY", 65.4f);
    ASSERT_TRUE(t.world->loadScene("MenuMain", &err)) << err;
    t.frames(2);
    EXPECT_EQ(boardText(t, "TOPSCORE.ICE1"), "Fastest Time (EASY) : Edith Harland : 65\nYour Score (EASY) : 65");
    EXPECT_EQ(boardText(t, "TOPSCORE.ICE2"), "No ICE2 score yet for EASY");
    EXPECT_EQ(boardText(t, "TOPSCORE.MINE"), "No MINE score yet for EASY");
    EXPECT_EQ(store.getString("Winner1_EASY"), "Edith Harland");
    EXPECT_FALSE(t.log.contains("[Warning]"));
}
