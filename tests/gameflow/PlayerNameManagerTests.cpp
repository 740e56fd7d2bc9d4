// The captain-name input: the stored name shown at start, typing cut to 20 characters, a changed name
// clearing the last results and being saved, and text that is not valid UTF-8.
#include "gameflow/PlayerNameManager.h"
#include "gameflow/SettingsKeys.h"
#include "gameflow/TOPSCORE.h"
#include "platform/GameObject.h"
#include "platform/InputField.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {

// Replaces save() with a counter and does not call the base, so a test can tell how often the code
// under test asked for a save.
class CountingStore : public plat::SettingsStore {
public:
    using SettingsStore::SettingsStore;
    void save() override { ++saves; }
    int saves = 0;
};

// Builds the captain-name input in the order a loaded scene would need: store first, then the
// objects, then activation. A test passes prepare to fill the store before the component can read
// it.
struct NameInput {
    test::GameWorld t;
    CountingStore* store = nullptr;
    plat::InputField* field = nullptr;
    plat::Text *shown, *placeholder, *typed;
    PlayerNameManager* names = nullptr;
    explicit NameInput(const std::function<void(plat::SettingsStore&)>& prepare = {}) {
        auto s = std::make_unique<CountingStore>(t.log);
        // The world takes ownership on the next line; this plain pointer stays usable for as long
        // as the world keeps the store.
        store = s.get();
        t.world->setSettings(std::move(s));
        if (prepare) prepare(*store);
        plat::World& w = *t.world;
        w.time().setTimeScale(0.f); // back from a run
        shown = &w.createObject("Captain").addComponent<plat::Text>();
        GameObject& input = w.createObject("Name Field");
        // Kept inactive until every reference below is set, so the component does not come alive
        // with null fields.
        input.setActive(false);
        typed = &w.createObject("Typed", &input.transform()).addComponent<plat::Text>();
        placeholder = &w.createObject("Hint", &input.transform()).addComponent<plat::Text>();
        field = &input.addComponent<plat::InputField>();
        field->textComponent = typed;
        field->placeholder = placeholder;
        names = &input.addComponent<PlayerNameManager>();
        names->playerInputField = field;
        names->playerNameText = shown;
        names->placeholderText = placeholder;
        input.setActive(true);
        t.frames(1);
    }
    // Tests look at the store straight after this call, with no separate endEdit(), so typing here
    // also commits the name.
    void type(const std::string& text) { field->typeText(text); }
};

// Fills every key a name change must delete, the pack ice ones as whole numbers and the rest as
// times. It then adds a best and its winner, which must survive the change.
void storeResults(plat::SettingsStore& s) {
    for (std::string_view k : keys::nameChangeResetKeys()) {
        if (k.find("PACKICE") != std::string_view::npos) s.setInt(k, 4);
        else s.setFloat(k, 61.f);
    }
    s.setFloat("HighScore1_EASY", 55.f);
    s.setString("Winner1_EASY", "A");
}

} // namespace

TEST(PlayerNameManager, StartShowsTheStoredNameAndRestoresTheClock) {
    NameInput n([](plat::SettingsStore& s) { s.setString(keys::PlayerName, "Edith"); });
    EXPECT_FLOAT_EQ(n.t.world->time().timeScale(), 1.f);
    EXPECT_EQ(n.shown->text, "Edith");
    EXPECT_EQ(n.field->text, "Edith");
    EXPECT_EQ(n.placeholder->text, "Enter Captain Name");
    // With no stored name the label shows the hint text, but the field itself stays empty, so the
    // hint cannot be taken for a typed name.
    NameInput empty;
    EXPECT_EQ(empty.shown->text, "Enter Captain Name");
    EXPECT_EQ(empty.field->text, "");
}

TEST(PlayerNameManager, ANewNameClearsTheLastResultsKeepsTheBestsAndIsSaved) {
    NameInput n([](plat::SettingsStore& s) {
        s.setString(keys::PlayerName, "A");
        storeResults(s);
    });
    n.type("B");
    EXPECT_TRUE(n.t.log.contains("Player name changed from 'A' to 'B'. Clearing current run scores."));
    for (std::string_view k : keys::nameChangeResetKeys()) EXPECT_FALSE(n.store->hasKey(k)) << k;
    EXPECT_FLOAT_EQ(n.store->getFloat("HighScore1_EASY"), 55.f);
    EXPECT_EQ(n.store->getString("Winner1_EASY"), "A");
    // One commit writes the new name under all three keys, while the winner of the old best above
    // stays "A".
    for (std::string_view k : {keys::PlayerName, keys::NameStay, keys::Winner})
        EXPECT_EQ(n.store->getString(k), "B") << k;
    // Deleting the results and writing the names together cost a single save.
    EXPECT_EQ(n.store->saves, 1);
    EXPECT_EQ(n.shown->text, "B");
}

TEST(PlayerNameManager, TheSameNameAgainKeepsTheResults) {
    NameInput n([](plat::SettingsStore& s) {
        s.setString(keys::PlayerName, "A");
        storeResults(s);
    });
    // Ends the edit without typing: the field still holds "A" from the start, which equals the
    // stored name, so the 61 s result stays. The name keys are written and saved even so, which is
    // why Winner reads "A" although the setup never stored it.
    n.field->endEdit();
    EXPECT_FALSE(n.t.log.contains("Player name changed"));
    EXPECT_FLOAT_EQ(n.store->getFloat("FastesttimeV2_EASY"), 61.f);
    EXPECT_EQ(n.store->getString(keys::Winner), "A");
    EXPECT_EQ(n.store->saves, 1);
}

TEST(PlayerNameManager, NamesAreCutToTwentyCharactersNeverInsideOne) {
    struct Case {
        const char* label;
        std::string typed;
        std::string stored;
    };
    const std::string twenty = "Captain Edward Smith"; // 20
    // The limit counts characters, not bytes: five two-byte letters and 15 x make 20 characters in
    // 25 bytes. Bytes that form no valid UTF-8 vanish without taking their neighbours along, so
    // "A", "B" and "C" survive around an overlong form and a surrogate. The literals are split
    // because a hex escape swallows every hex digit after it, and "Ada" begins with such digits.
    const Case cases[] = {
        {"ascii_25", "Captain Edward Smith Jr.", "Captain Edward Smith"},
        {"ascii_20_kept", twenty, twenty},
        {"two_byte_letters", "ÉÉÉÉÉ" + std::string(20, 'x'), "ÉÉÉÉÉ" + std::string(15, 'x')},
        {"four_byte_signs", "⚓🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢", "⚓🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢🚢"},
        {"stray_continuation_dropped",
         "\x80\x80"
         "Ada",
         "Ada"},
        {"cut_lead_byte_dropped", "Ada\xE2\x9A", "Ada"},
        {"overlong_and_surrogate_dropped",
         "A\xC0\xAF"
         "B\xED\xA0\x80"
         "C",
         "ABC"},
    };
    for (const Case& c : cases) {
        // A fresh input for each case, so no name stored by the case before can hide a failure.
        NameInput n;
        n.type(c.typed);
        EXPECT_EQ(n.store->getString(keys::PlayerName), c.stored) << c.label;
        EXPECT_EQ(n.field->text, c.stored) << c.label;
        // Measures the expected name, which keeps the table itself within the limit.
        EXPECT_LE(plat::utf8Length(c.stored), 20u) << c.label;
    }
}

TEST(PlayerNameManager, ABestSetAfterwardsCarriesTheNewName) {
    NameInput n;
    n.type("Edith");
    // Stands in for a finished run. The board then promotes it and takes the winner's name from
    // what the typing stored.
    n.store->setFloat("FastesttimeV2_EASY", 65.4f);
    GameObject& o = n.t.world->createObject("Board");
    // Inactive while ICE1 is set, since the board refreshes as soon as it is activated and must
    // know its challenge by then.
    o.setActive(false);
    auto* text = &o.addComponent<plat::Text>();
    o.addComponent<TOPSCORE>().ICE1 = true;
    o.setActive(true);
    n.t.frames(1);
    EXPECT_EQ(n.store->getString("Winner1_EASY"), "Edith");
    EXPECT_EQ(text->text, "Fastest Time (EASY) : Edith : 65\nYour Score (EASY) : 65");
}
