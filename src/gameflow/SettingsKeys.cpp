// The key registry and reset sets.
#include "gameflow/SettingsKeys.h"

#include "platform/Log.h"
#include "platform/Settings.h"

namespace keys {

namespace {

// Holds the table that describes the stored keys and the two lists of keys that resets delete.
// Records are kept per difficulty by appending a suffix to the key, chosen from the stored
// difficulty at the moment of the call. The table names such keys without the suffix, while the
// reset lists spell it out, so a new record key has to be added to both forms by hand.
constexpr KeyInfo kKeys[] = {
    {Difficulty, Type::String, false, ""},
    {ReflectionLevel, Type::Int, false, "0"},
    {ShadowLevel, Type::Int, false, "0"},
    {PeopleLevel, Type::Int, false, "0"},
    {TimeOfDay, Type::String, false, ""},
    {RenderSettings, Type::Float, false, "0.0"},
    {AllEffects, Type::String, false, ""},
    {PlayerName, Type::String, false, ""},
    {NameStay, Type::String, false, ""},
    {Winner, Type::String, false, ""},
    {LoyaltyMilesTotal, Type::Float, false, "0.0"},
    {LoyaltyDistance, Type::Float, false, "0.0"},
    {WalkerUrgency, Type::Float, false, "0.0"},
    {FastestTime, Type::Float, true, "0.0"},
    {FastestTimeMine, Type::Float, true, "0.0"},
    {PackIceRecord, Type::Int, true, "0"},
    {HighScore1, Type::Float, true, "0.0"},
    {HighScore2, Type::Float, true, "0.0"},
    {HighScoreMine, Type::Float, true, "0.0"},
    {Winner1, Type::String, true, ""},
    {Winner2, Type::String, true, ""},
    {WinnerMine, Type::String, true, ""},
    {RunDifficulty, Type::String, false, ""},
    {RunCompleted, Type::Int, false, "0"},
};

// Covers both difficulties whatever the current one is, and for some records the plain key as
// well. The captain's name, the progress keys and the settings are not in it.
constexpr std::string_view kScoreReset[] = {
    "HighScore1_EASY",
    "HighScore1_HARD",
    "Winner1_EASY",
    "Winner1_HARD",
    "HighScore2_EASY",
    "HighScore2_HARD",
    "Winner2_EASY",
    "Winner2_HARD",
    "HighScoreMINE_EASY",
    "HighScoreMINE_HARD",
    "WinnerMINE_EASY",
    "WinnerMINE_HARD",
    "PACKICElevelsetRECORD",
    "PACKICElevelsetRECORD_EASY",
    "PACKICElevelsetRECORD_HARD",
    "FastesttimeV2",
    "FastesttimeV2_EASY",
    "FastesttimeV2_HARD",
    "FastesttimeV2mine",
    "FastesttimeV2mine_EASY",
    "FastesttimeV2mine_HARD",
    "RunDifficulty",
    "RunCompleted",
};

constexpr std::string_view kNameReset[] = {
    "FastesttimeV2_EASY",     "FastesttimeV2_HARD",         "FastesttimeV2mine_EASY",
    "FastesttimeV2mine_HARD", "PACKICElevelsetRECORD_EASY", "PACKICElevelsetRECORD_HARD",
};

} // namespace

std::span<const KeyInfo> registry() { return kKeys; }

std::string difficultySuffix(const plat::SettingsStore& store) {
    // Only the exact Hard value selects the hard records; any other stored text falls to the easy
    // ones.
    return store.getString(Difficulty, Easy) == Hard ? "_HARD" : "_EASY";
}

std::string withSuffix(const plat::SettingsStore& store, std::string_view key) {
    // With Hard stored, "HighScore1" becomes "HighScore1_HARD".
    return std::string(key) + difficultySuffix(store);
}

std::span<const std::string_view> scoreResetKeys() { return kScoreReset; }
std::span<const std::string_view> nameChangeResetKeys() { return kNameReset; }

void resetAllScores(plat::SettingsStore& store, plat::Log& log) {
    for (std::string_view k : kScoreReset) store.deleteKey(k);
    log.info("All scores reset!");
    store.save();
}

void resetResultsForNewName(plat::SettingsStore& store) {
    // Does not save, unlike resetAllScores; the caller does so after its own writes, as
    // PlayerNameManager::OnNameChanged does.
    for (std::string_view k : kNameReset) store.deleteKey(k);
}

} // namespace keys
