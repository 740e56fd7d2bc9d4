// The top-score boards: promotion of the last result per challenge and difficulty, the texts, the name stored
// with a best, the save, and stored values that cannot be scores.
#include "gameflow/MenuNorvessa.h"
#include "gameflow/SettingsKeys.h"
#include "gameflow/TOPSCORE.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using plat::GameObject;

namespace {

/// A store that counts its saves.
class CountingStore : public plat::SettingsStore {
public:
    using SettingsStore::SettingsStore;
    // Counts the request and writes nothing, as the base is not called.
    void save() override { ++saves; }
    int saves = 0;
};

// Picks which one of the board's three challenge flags is set.
enum class Kind { Ice1, Ice2, Mine };

// Builds one board over a prepared store and lets it refresh twice before the test looks. A result
// that beats the best is promoted by the first refresh, so the text a test finds comes from the
// second, which already sees best and result as equal. That is why the "NEW" wording does not
// appear straight after construction.
struct Board {
    test::GameWorld t;
    CountingStore* store = nullptr;
    TOPSCORE* board = nullptr;
    plat::Text* text = nullptr;
    plat::Text* header = nullptr;
    explicit Board(Kind kind, const std::function<void(plat::SettingsStore&)>& prepare = {}, bool withHeader = true) {
        auto s = std::make_unique<CountingStore>(t.log);
        store = s.get();
        t.world->setSettings(std::move(s));
        // Runs before the board exists, so the first refresh already reads these values.
        if (prepare) prepare(*store);
        plat::World& w = *t.world;
        if (withHeader) header = &w.createObject("Header").addComponent<plat::Text>();
        GameObject& o = w.createObject("Board");
        // Holds back the first refresh until the challenge flags and the header are set.
        o.setActive(false);
        text = &o.addComponent<plat::Text>();
        board = &o.addComponent<TOPSCORE>();
        board->ICE1 = kind == Kind::Ice1;
        board->ICE2 = kind == Kind::Ice2;
        board->MINE = kind == Kind::Mine;
        board->HEADERtext = header;
        o.setActive(true); // first refresh
        t.frames(1);       // second refresh, once before the first frame
    }
};

} // namespace

TEST(TOPSCORE, AnEmptyStoreShowsNoScoreForEachChallenge) {
    struct Case {
        Kind kind;
        const char* header;
        const char* text;
    };
    const Case cases[] = {
        {Kind::Ice1, "ICEBERG CHALLANGE SCORE  EASY", "No ICE1 score yet for EASY"},
        {Kind::Ice2, "PACK ICE CHALLANGE SCORE  EASY", "No ICE2 score yet for EASY"},
        {Kind::Mine, "MINE CHALLANGE SCORE  EASY", "No MINE score yet for EASY"},
    };
    for (const Case& c : cases) {
        Board b(c.kind);
        EXPECT_EQ(b.header->text, c.header);
        EXPECT_EQ(b.text->text, c.text);
        EXPECT_TRUE(b.board->EASY);
        EXPECT_FALSE(b.board->HARD);
        // With nothing to promote, showing a board must not cause a save.
        EXPECT_EQ(b.store->saves, 0);
    }
}

TEST(TOPSCORE, AFirstResultBecomesTheBestWithTheCaptainsNameAndIsSaved) {
    Board b(Kind::Ice1, [](plat::SettingsStore& s) {
        s.setFloat("FastesttimeV2_EASY", 65.4f);
        s.setString(keys::Winner, "Edith");
    });
    EXPECT_FLOAT_EQ(b.store->getFloat("HighScore1_EASY"), 65.4f);
    EXPECT_EQ(b.store->getString("Winner1_EASY"), "Edith");
    // Two refreshes but one save: the second finds nothing better and leaves the store alone.
    EXPECT_EQ(b.store->saves, 1);
    // The second refresh of the first showing finds the best equal to the result.
    EXPECT_EQ(b.text->text, "Fastest Time (EASY) : Edith : 65\nYour Score (EASY) : 65");
    // The direct call below is then the one refresh after the new time, so the promoting text
    // itself can be read: 60.2 beats 65.4 and shows as 60, without a "Your Score" line. It also
    // shows that RefreshScore() works on a disabled board.
    b.board->setEnabled(false);
    b.store->setFloat("FastesttimeV2_EASY", 60.2f);
    b.board->RefreshScore();
    EXPECT_EQ(b.text->text, "NEW Fastest Time (EASY) : Edith : 60");
    EXPECT_EQ(b.store->saves, 2);
}

TEST(TOPSCORE, OnlyABetterResultReplacesTheBest) {
    struct Case {
        const char* label;
        Kind kind;
        float best;
        float result;
        float storedBest;
        const char* text;
    };
    // Times improve downward and pack ice levels upward. "Ann" holds the best and "Bea" is the
    // current captain, so the name in the text tells whether a promotion took place: a tie at 70
    // keeps Ann, while level 5 over 3 brings in Bea. A level of 0 means no run yet, which leaves
    // out the "Your Score" line.
    const Case cases[] = {
        {"tie_keeps_the_best", Kind::Ice1, 70.f, 70.f, 70.f, "Fastest Time (EASY) : Ann : 70\nYour Score (EASY) : 70"},
        {"slower_keeps_the_best", Kind::Mine, 70.f, 80.5f, 70.f,
         "Fastest Time (MINE) (EASY) : Ann : 70\nYour Score (EASY) : 81"},
        {"higher_level_replaces", Kind::Ice2, 3.f, 5.f, 5.f, "Highest Level (EASY) : Bea : 05\nYour Score (EASY) : 05"},
        {"no_run_yet_shows_the_best_only", Kind::Ice2, 5.f, 0.f, 5.f, "Highest Level (EASY) : Ann : 05"},
    };
    for (const Case& c : cases) {
        Board b(c.kind, [&](plat::SettingsStore& s) {
            const bool ice2 = c.kind == Kind::Ice2;
            const char* bestKey = c.kind == Kind::Ice1 ? "HighScore1_EASY"
                                  : ice2               ? "HighScore2_EASY"
                                                       : "HighScoreMINE_EASY";
            const char* nameKey = c.kind == Kind::Ice1 ? "Winner1_EASY" : ice2 ? "Winner2_EASY" : "WinnerMINE_EASY";
            // The best is a float for all three challenges, while the pack ice result below is
            // stored as an int.
            s.setFloat(bestKey, c.best);
            s.setString(nameKey, "Ann");
            s.setString(keys::Winner, "Bea");
            if (ice2) s.setInt("PACKICElevelsetRECORD_EASY", static_cast<int>(c.result));
            else s.setFloat(c.kind == Kind::Ice1 ? "FastesttimeV2_EASY" : "FastesttimeV2mine_EASY", c.result);
        });
        EXPECT_EQ(b.text->text, c.text) << c.label;
    }
}

TEST(TOPSCORE, TheBoardsFollowTheDifficulty) {
    Board b(Kind::Ice1, [](plat::SettingsStore& s) {
        // The two difficulties keep separate bests: the 90 s hard result is promoted although the
        // easy best of 50 s is lower.
        s.setString(keys::Difficulty, keys::Hard);
        s.setFloat("FastesttimeV2_HARD", 90.f);
        s.setFloat("HighScore1_EASY", 50.f);
        s.setString("Winner1_EASY", "Ann");
    });
    EXPECT_TRUE(b.board->HARD);
    EXPECT_EQ(b.board->EasyHardcopy, "HARD");
    EXPECT_EQ(b.header->text, "ICEBERG CHALLANGE SCORE  HARD");
    // An empty captain's name stores an empty name with the best; the board shows "CAP".
    EXPECT_FLOAT_EQ(b.store->getFloat("HighScore1_HARD"), 90.f);
    // The best keeps the empty name it was promoted with; the fallback "CAP" goes to the Winner
    // key only.
    EXPECT_EQ(b.store->getString("Winner1_HARD"), "");
    EXPECT_EQ(b.store->getString(keys::Winner), "CAP");
    // The menu's difficulty buttons refresh every board.
    GameObject& holder = b.t.world->createObject("Menu");
    // The Menu flag has to be set before the component comes alive.
    holder.setActive(false);
    auto& menu = holder.addComponent<MenuNorvessa>();
    menu.Menu = true;
    holder.setActive(true);
    // No frame runs after this call, so the board must refresh within it. There is no easy result
    // in the store, so only Ann's best of 50 shows, and the hard 90 is gone from the text.
    menu.SellectEasy();
    EXPECT_EQ(b.text->text, "Fastest Time (EASY) : Ann : 50");
    EXPECT_EQ(b.header->text, "ICEBERG CHALLANGE SCORE  EASY");
}

TEST(TOPSCORE, NumbersReadWholeWithTwoDigitsAtLeast) {
    EXPECT_EQ(TOPSCORE::wholeText(7.4f), "07");
    // Rounds to the nearest whole number, with halves going up: the 80.5 in the table above reads
    // 81, where rounding to even would give 80. One-digit numbers get a leading zero.
    EXPECT_EQ(TOPSCORE::wholeText(65.5f), "66");
    EXPECT_EQ(TOPSCORE::wholeText(123.f), "123");
    EXPECT_EQ(TOPSCORE::wholeText(0.4f), "00");
}

TEST(TOPSCORE, StoredValuesThatCannotBeScoresReadAsNoResult) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each of these would upset a plain comparison or conversion. NaN compares false with
    // everything, minus infinity would beat every real time, and 3.0e9 is beyond the largest
    // 32-bit int, about 2.147e9.
    for (float bad : {nan, inf, -inf, 3.0e9f}) {
        Board result(Kind::Ice1, [&](plat::SettingsStore& s) { s.setFloat("FastesttimeV2_EASY", bad); });
        EXPECT_EQ(result.text->text, "No ICE1 score yet for EASY") << bad;
        // An unusable result must not be promoted either, or it would stay on as the best.
        EXPECT_FALSE(result.store->hasKey("HighScore1_EASY"));
        // A broken best gives way to the next real result.
        Board best(Kind::Mine, [&](plat::SettingsStore& s) {
            // The same values in the place of the best: each has to count as no best at all, so
            // that an ordinary 42 s run can replace it, and the log has to mention it.
            s.setFloat("HighScoreMINE_EASY", bad);
            s.setFloat("FastesttimeV2mine_EASY", 42.f);
        });
        EXPECT_FLOAT_EQ(best.store->getFloat("HighScoreMINE_EASY"), 42.f) << bad;
        EXPECT_TRUE(best.t.log.contains("is not a usable number"));
    }
}

TEST(TOPSCORE, AMissingHeaderIsSkipped) {
    // HEADERtext stays null here; the board must still write its own text in both refreshes.
    Board b(Kind::Ice2, {}, false);
    EXPECT_EQ(b.text->text, "No ICE2 score yet for EASY");
}
