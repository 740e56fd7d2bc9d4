// The settings keys: difficulty suffix, the reset sets and the settings wipe.
#include "gameflow/DeleteSettings.h"
#include "gameflow/SettingsKeys.h"
#include "platform/Settings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

TEST(SettingsKeys, SuffixIsHardOnlyForTheExactHardValue) {
    test::TestWorld t;
    auto& s = t.world->settings();
    struct Case {
        const char* stored; // nullptr: missing
        const char* suffix;
    };
    // Only "HARD#HARD" gives the hard suffix. A missing, empty, lower-case or shortened value
    // falls back to easy, so an unknown setting still leads to a usable key.
    for (Case c : {Case{nullptr, "_EASY"}, Case{"HARD#HARD", "_HARD"}, Case{"EASY#EASY", "_EASY"}, Case{"", "_EASY"},
                   Case{"hard#hard", "_EASY"}, Case{"HARD", "_EASY"}}) {
        // Clears the value of the case before; without it the nullptr case would not test a
        // missing key.
        s.deleteAll();
        if (c.stored) s.setString("DIFFICULTY", c.stored);
        EXPECT_EQ(keys::difficultySuffix(s), c.suffix) << (c.stored ? c.stored : "(missing)");
    }
    // The last case left "HARD" in the store, which is not the exact value, hence the easy key.
    EXPECT_EQ(keys::withSuffix(s, keys::HighScore1), "HighScore1_EASY");
}

TEST(SettingsKeys, ScoreResetDeletesTheScoresAndKeepsSettingsNamesAndMiles) {
    test::TestWorld t;
    auto& s = t.world->settings();
    for (auto k : keys::scoreResetKeys()) s.setFloat(k, 1.f);
    s.setString("DIFFICULTY", "HARD#HARD");
    s.setString("Player name", "Ann");
    s.setString("Winner", "Ann");
    s.setFloat("LoyaltyMilesTotal", 12.3f);
    s.setFloat("Distance#loyaltyMiles", 2.f);
    s.setInt("ShadowLevel#", 2);
    keys::resetAllScores(s, t.log);
    // The loops run over the list itself and would not notice a key dropped from it, so the size
    // is fixed here. Comparing it with a set's size rules out duplicates. Adding a score key means
    // changing both numbers.
    EXPECT_EQ(keys::scoreResetKeys().size(), 23u);
    EXPECT_EQ(std::set<std::string_view>(keys::scoreResetKeys().begin(), keys::scoreResetKeys().end()).size(), 23u);
    for (auto k : keys::scoreResetKeys()) EXPECT_FALSE(s.hasKey(k)) << k;
    for (auto k : {"DIFFICULTY", "Player name", "Winner", "LoyaltyMilesTotal", "Distance#loyaltyMiles", "ShadowLevel#"})
        EXPECT_TRUE(s.hasKey(k)) << k;
    EXPECT_TRUE(t.log.contains("All scores reset!"));
}

TEST(SettingsKeys, NameChangeDeletesOnlyTheLastResults) {
    test::TestWorld t;
    auto& s = t.world->settings();
    // Stored as floats whatever type the game uses, because only the presence of each key is
    // checked.
    for (auto k : keys::nameChangeResetKeys()) s.setFloat(k, 5.f);
    s.setFloat("HighScore1_EASY", 30.f);
    s.setString("Winner1_EASY", "Bo");
    keys::resetResultsForNewName(s);
    for (auto k : keys::nameChangeResetKeys()) EXPECT_FALSE(s.hasKey(k)) << k;
    EXPECT_TRUE(s.hasKey("HighScore1_EASY"));
    EXPECT_TRUE(s.hasKey("Winner1_EASY"));
}

TEST(SettingsKeys, RegistryHasEachKeyOnceWithOneType) {
    std::set<std::string_view> names;
    // insert() reports false in second when the name is already in the set, so a duplicate fails
    // with its name.
    for (const auto& k : keys::registry()) EXPECT_TRUE(names.insert(k.name).second) << k.name;
    // Every reset key is a registered key, with or without its suffix.
    for (auto k : keys::scoreResetKeys()) {
        std::string_view base = k;
        // Both suffixes are five characters long, so one cut serves either: "HighScore1_EASY"
        // becomes "HighScore1". Only the view shrinks; the key in the list is untouched.
        if (base.ends_with("_EASY") || base.ends_with("_HARD")) base.remove_suffix(5);
        EXPECT_TRUE(names.count(base)) << k;
    }
}

TEST(DeleteSettings, WipesAtStartAndOnItsButton) {
    test::TestWorld t;
    t.types.add<DeleteSettings>();
    auto& s = t.world->settings();
    s.setString("DIFFICULTY", "EASY#EASY");
    s.setFloat("LoyaltyMilesTotal", 3.f);
    auto& d = t.world->createObject("Wipe").addComponent<DeleteSettings>();
    EXPECT_TRUE(s.hasKey("DIFFICULTY")); // not before its first frame
    t.frames(1);
    EXPECT_FALSE(s.hasKey("DIFFICULTY"));
    EXPECT_FALSE(s.hasKey("LoyaltyMilesTotal"));
    // Stored after the first-frame wipe, and no frame runs before the check, so only the button's
    // operation can have removed it.
    s.setString("Player name", "Cy");
    EXPECT_TRUE(t.world->callOperation(d, "DeleteInfo"));
    EXPECT_FALSE(s.hasKey("Player name"));
}
