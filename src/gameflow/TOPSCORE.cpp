// Top-score boards.
#include "gameflow/TOPSCORE.h"

#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdio>

using namespace plat;

namespace {

/// Stored scores beyond this (game seconds or levels) cannot come from a run; they read as no result.
constexpr float kLargestScore = 1.0e6f;

} // namespace

// Writes a score board from the settings store and promotes the last result when it beats the
// stored best. Each refresh derives the difficulty texts and key suffix anew, then runs one
// section for each challenge flag that is set. A section reads the result and the best, compares
// them and writes one of four texts; only a new best changes the store.
void TOPSCORE::onEnable() { RefreshScore(); }

void TOPSCORE::onStart() { RefreshScore(); }

std::string TOPSCORE::wholeText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld", std::lround(value));
    return buf;
}

void TOPSCORE::RefreshScore() {
    SettingsStore& store = settings();
    EASY = false;
    HARD = false;
    if (store.getString(keys::Difficulty, "") == keys::Hard) {
        HARD = true;
        EasyHardcopy = "HARD";
    } else {
        EASY = true;
        EasyHardcopy = "EASY";
    }
    // Both this suffix and the test above treat anything but Hard as easy, so the keys and the
    // shown text agree.
    const std::string suffix = keys::difficultySuffix(store);
    const std::string difficulty = suffix == "_HARD" ? " (HARD)" : " (EASY)";
    static const Section kIce1{
        "ICEBERG CHALLANGE SCORE  ", keys::FastestTime, false, keys::HighScore1, keys::Winner1, "Fastest Time", true,
        "No ICE1 score yet for "};
    static const Section kIce2{"PACK ICE CHALLANGE SCORE  ",
                               keys::PackIceRecord,
                               true,
                               keys::HighScore2,
                               keys::Winner2,
                               "Highest Level",
                               false,
                               "No ICE2 score yet for "};
    static const Section kMine{"MINE CHALLANGE SCORE  ", keys::FastestTimeMine, false, keys::HighScoreMine,
                               keys::WinnerMine,         "Fastest Time (MINE)", true,  "No MINE score yet for "};
    // The sections share one header and one text, so with several flags set the last one stays
    // visible, though each may store a best.
    if (ICE1) runSection(kIce1, suffix, difficulty);
    if (ICE2) runSection(kIce2, suffix, difficulty);
    if (MINE) runSection(kMine, suffix, difficulty);
}

void TOPSCORE::runSection(const Section& s, const std::string& suffix, const std::string& difficulty) {
    SettingsStore& store = settings();
    if (Text* header = HEADERtext.get()) header->text = s.header + EasyHardcopy;
    const std::string resultKey = std::string(s.resultKey) + suffix;
    const std::string bestKey = std::string(s.bestKey) + suffix;
    const std::string nameKey = std::string(s.nameKey) + suffix;

    const std::optional<float> stored = readScore(store, resultKey, s.resultIsInt);
    const float result = stored.value_or(0.f);
    score = result;
    const bool hasResult = result > 0.f; // 0 or less is no result
    // The best is read as a float even for levels, because setFloat below writes it that way. An
    // unusable stored best counts as none, so the next valid result replaces it.
    const std::optional<float> storedBest = store.hasKey(bestKey) ? readScore(store, bestKey, false) : std::nullopt;
    const std::string label = s.label + difficulty + " : ";

    if (storedBest.has_value()) {
        const float best = storedBest.value_or(0.f);
        highScore = best;
        // A tie is not better, so a second refresh with the same result stores nothing. A time of
        // 65.5 beats a best of 70, while for levels 5 beats 4.
        const bool better = hasResult && (s.lowerIsBetter ? best > result : best < result);
        if (!hasResult) {
            writeBoard(label + store.getString(nameKey) + " : " + wholeText(best));
            return;
        }
        if (!better) {
            writeBoard(label + store.getString(nameKey) + " : " + wholeText(best) + "\n" + "Your Score" + difficulty +
                       " : " + wholeText(result));
            return;
        }
    } else if (!hasResult) {
        // Reached with neither a best nor a result; a result without a best falls through and
        // becomes the first best.
        writeBoard(s.none + EasyHardcopy);
        return;
    }
    // A new best, with the name of the captain who set it; saved now so that a killed game keeps it.
    store.setFloat(bestKey, result);
    store.setString(nameKey, store.getString(keys::Winner));
    if (store.getString(keys::Winner).empty()) store.setString(keys::Winner, "CAP");
    store.save();
    // A time of 65.5 on easy reads "NEW Fastest Time (EASY) : ", the name, then " : 66".
    writeBoard("NEW " + label + store.getString(keys::Winner) + " : " + wholeText(result));
}

std::optional<float> TOPSCORE::readScore(const SettingsStore& store, const std::string& key, bool isInt) const {
    const float v = isInt ? static_cast<float>(store.getInt(key)) : store.getFloat(key);
    // Rejecting NaN and infinities here also keeps them out of the comparisons and of lround,
    // which has no defined result for them.
    if (std::isfinite(v) && std::fabs(v) <= kLargestScore) return v;
    log().warning("TOPSCORE: the stored score '" + key + "' is not a usable number; it reads as no result");
    return std::nullopt;
}

void TOPSCORE::writeBoard(const std::string& text) {
    if (Text* t = gameObject().getComponent<Text>()) t->text = text;
}
