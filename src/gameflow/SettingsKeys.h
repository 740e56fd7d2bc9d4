// The one list of keys the game keeps in the settings store, with their types and defaults, the difficulty
// suffix of the record keys, and the two reset sets.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace plat {
class SettingsStore;
class Log;
} // namespace plat

namespace keys {

enum class Type { Int, Float, String };

// Settings.
inline constexpr std::string_view Difficulty = "DIFFICULTY";
inline constexpr std::string_view ReflectionLevel = "ReflectionLevel#";
inline constexpr std::string_view ShadowLevel = "ShadowLevel#";
inline constexpr std::string_view PeopleLevel = "PeopleLevel#";
inline constexpr std::string_view TimeOfDay = "TimeOfDay";
inline constexpr std::string_view RenderSettings = "RenderSettings#";
inline constexpr std::string_view AllEffects = "ALLEFFECTS";
// Captain's name.
inline constexpr std::string_view PlayerName = "Player name";
inline constexpr std::string_view NameStay = "NameStay";
inline constexpr std::string_view Winner = "Winner";
// Progress.
inline constexpr std::string_view LoyaltyMilesTotal = "LoyaltyMilesTotal";
inline constexpr std::string_view LoyaltyDistance = "Distance#loyaltyMiles";
inline constexpr std::string_view WalkerUrgency = "SKINK#time";
// Results and records: these take the difficulty suffix.
inline constexpr std::string_view FastestTime = "FastesttimeV2";
inline constexpr std::string_view FastestTimeMine = "FastesttimeV2mine";
inline constexpr std::string_view PackIceRecord = "PACKICElevelsetRECORD";
inline constexpr std::string_view HighScore1 = "HighScore1";
inline constexpr std::string_view HighScore2 = "HighScore2";
inline constexpr std::string_view HighScoreMine = "HighScoreMINE";
inline constexpr std::string_view Winner1 = "Winner1";
inline constexpr std::string_view Winner2 = "Winner2";
inline constexpr std::string_view WinnerMine = "WinnerMINE";
// Run context.
inline constexpr std::string_view RunDifficulty = "RunDifficulty";
inline constexpr std::string_view RunCompleted = "RunCompleted";

// Values.
inline constexpr std::string_view Easy = "EASY#EASY";
inline constexpr std::string_view Hard = "HARD#HARD";
inline constexpr std::string_view Day = "DaySet#2";
inline constexpr std::string_view Sunset = "SunSet#1";
inline constexpr std::string_view Night = "NightSet#3";

/// One key of the registry: its name (without suffix), type, whether it exists per difficulty, and the
/// default its readers name (as text: "0", "0.0", "" or a string value).
struct KeyInfo {
    std::string_view name;
    Type type;
    bool perDifficulty;
    std::string_view readDefault;
};

/// Every key the game reads or writes.
std::span<const KeyInfo> registry();

/// "_HARD" when "DIFFICULTY" holds "HARD#HARD", otherwise "_EASY" (a missing key too).
std::string difficultySuffix(const plat::SettingsStore& store);

/// `key` with the current difficulty suffix.
std::string withSuffix(const plat::SettingsStore& store, std::string_view key);

/// The 23 keys the reset of all scores deletes, in order.
std::span<const std::string_view> scoreResetKeys();

/// The 6 last-result keys a change of the captain's name deletes, in order.
std::span<const std::string_view> nameChangeResetKeys();

/// Deletes the score keys, logs "All scores reset!" and saves.
void resetAllScores(plat::SettingsStore& store, plat::Log& log);

/// Deletes the last results of both difficulties (the bests and their names stay).
void resetResultsForNewName(plat::SettingsStore& store);

} // namespace keys
