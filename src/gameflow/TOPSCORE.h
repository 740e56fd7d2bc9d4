// A top-score board of the menu: promotes the last result of its challenge and the current difficulty to
// the stored best (with the captain's name) when it is better, and writes the board's text.
#pragma once

#include "platform/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat {
class SettingsStore;
class Text;
} // namespace plat

class TOPSCORE : public plat::Component {
public:
    static constexpr const char* kTypeName = "TOPSCORE";

    bool ICE1 = false; ///< the board shows the iceberg challenge
    bool ICE2 = false; ///< the board shows the ice field challenge
    bool MINE = false; ///< the board shows the mine challenge
    bool EASY = false; ///< set at each refresh from the difficulty
    bool HARD = false;
    plat::Ref<plat::Text> HEADERtext; ///< the board's header (optional)
    std::string EasyHardcopy;         ///< "EASY" or "HARD", set at each refresh

    NV_FIELDS(ICE1, ICE2, MINE, EASY, HARD, HEADERtext, EasyHardcopy)
    NV_OPS(RefreshScore)

    /// Recomputes the board for the stored difficulty, storing a better result as the new best.
    void RefreshScore();

    /// A whole number with at least two digits, halves away from zero: 7.4 "07", 65.5 "66", 123 "123".
    static std::string wholeText(float value);

protected:
    void onEnable() override;
    void onStart() override;

private:
    /// One challenge's keys and texts.
    struct Section {
        const char* header;
        std::string_view resultKey;
        bool resultIsInt;
        std::string_view bestKey;
        std::string_view nameKey;
        const char* label;
        bool lowerIsBetter;
        const char* none;
    };
    void runSection(const Section& s, const std::string& suffix, const std::string& difficulty);
    std::optional<float> readScore(const plat::SettingsStore& store, const std::string& key, bool isInt) const;
    void writeBoard(const std::string& text);

    float score = 0.f;     // the last result read at the latest refresh
    float highScore = 0.f; // the best read at the latest refresh
};
