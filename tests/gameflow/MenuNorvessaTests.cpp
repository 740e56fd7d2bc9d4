// The menu controller in both modes: first-run defaults, the Loyalty Miles fold, the displays and cycles, the
// loaders and their run context; in a game scene the reflection level, mission failed and the rescue switch.
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/MenuNorvessa.h"
#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "liner/TouchSpriteRotationController.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/SceneLibrary.h"
#include "platform/Settings.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/backend/null/AppNull.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <fstream>
#include <string>

using plat::GameObject;

namespace {

// The sprite carries nothing but a name, which is enough because icons() compares names.
std::shared_ptr<plat::Sprite> picture(const char* name) {
    auto s = std::make_shared<plat::Sprite>();
    s->name = name;
    return s;
}

/// Every scene a controller may load, as an empty scene file in a folder of its own.
void useEmptyScenes(test::TestWorld& t) {
    // Call this before the load under test: it replaces the world's scene library, so later loads
    // by name look in this folder. A scene that a new loader asks for must be added to the list.
    const std::string dir = t.tempDir() + "/menu-scenes";
    std::filesystem::create_directories(dir);
    for (const char* name : {"MenuMain", "NorvessaICE1", "NorvessaICE2pack", "NorvessaSINK", "NorvessaICE1fenmarra",
                             "NorvessaICE1fenmarra2", "GameScene"}) {
        std::ofstream(dir + "/" + name + ".json") << R"({"objects": []})";
    }
    t.world->setSceneLibrary(std::make_unique<plat::SceneLibrary>(dir));
}

/// The menu scene's controller with every display it names; `prepare` fills the store before it wakes.
struct Menu {
    test::GameWorld t;
    MenuNorvessa* menu = nullptr;
    DayNight* dayNight = nullptr;
    GameObject *easy, *hard, *reflImage, *reflLow, *reflMax, *shadowLow, *shadowMax, *peopleLow, *peopleMax;
    GameObject *loading, *lock, *hint, *group1, *group2;
    plat::Text *reflText, *shadowText, *peopleText, *miles;
    plat::Image *icon1, *icon2;

    // The store is filled first because the controller reads it while waking. With withHint false
    // no hint object is made and STARThelp stays null.
    explicit Menu(const std::function<void(plat::SettingsStore&)>& prepare = {}, bool withHint = true) {
        if (prepare) prepare(t.world->settings());
        plat::World& w = *t.world;
        // The controller is given no pointer to this object. It has to be found under this exact
        // name for the port lights to come on.
        dayNight = &w.createObject(names::kDayNightControl).addComponent<DayNight>();
        auto obj = [&](const char* name) { return &w.createObject(name); };
        auto text = [&](const char* name) { return &w.createObject(name).addComponent<plat::Text>(); };
        easy = obj("EASY mark");
        hard = obj("HARD mark");
        reflImage = obj("Reflection image");
        reflLow = obj("Reflection LOW");
        reflMax = obj("Reflection MAX");
        shadowLow = obj("Shadow LOW");
        shadowMax = obj("Shadow MAX");
        peopleLow = obj("People LOW");
        peopleMax = obj("People MAX");
        loading = obj("Loading");
        lock = obj("Loyalty lock");
        hint = withHint ? obj("Start hint") : nullptr;
        group1 = obj("Challenge buttons");
        group2 = obj("Sister liner buttons");
        reflText = text("Reflection level");
        shadowText = text("Shadow level");
        peopleText = text("People level");
        miles = text("Loyalty miles");
        icon1 = &w.createObject("Time icon 1").addComponent<plat::Image>();
        icon2 = &w.createObject("Time icon 2").addComponent<plat::Image>();

        GameObject& holder = w.createObject("MENU CONTROL");
        // The holder stays inactive while the fields are filled, so the controller wakes only at
        // setActive(true) below, with its mode and all displays in place.
        holder.setActive(false);
        menu = &holder.addComponent<MenuNorvessa>();
        // This flag selects menu mode. The Game fixture further down leaves it unset to get the
        // game scene behaviour.
        menu->Menu = true;
        menu->EASYicon = easy;
        menu->HARDicon = hard;
        menu->RflectionIMAGE = reflImage;
        menu->RflectionLOW = reflLow;
        menu->RflectionMAX = reflMax;
        menu->ShadowLOW = shadowLow;
        menu->ShadowMAX = shadowMax;
        menu->PeopleLOW = peopleLow;
        menu->PeopleMAX = peopleMax;
        menu->LOADSCREEN = loading;
        menu->LoyaltyMilesLOCK = lock;
        menu->STARThelp = hint;
        menu->Disable1 = group1;
        menu->Disable2 = group2;
        menu->ReflectionLText = reflText;
        menu->ShadowLevelText = shadowText;
        menu->PeopleLevelText = peopleText;
        menu->LoyaltyMilestext = miles;
        menu->MainTimeIcon = icon1;
        menu->MainTimeIcon2 = icon2;
        menu->DayIcon = picture("day");
        menu->SunSetIcon = picture("sunset");
        menu->NightIcon = picture("night");
        holder.setActive(true);
    }
    plat::SettingsStore& store() { return t.world->settings(); }
    // Gives a single name when both time icons agree, such as "night", and "day/night" when they
    // differ. "-" stands for no sprite. Comparing with one name therefore checks both images at
    // once.
    std::string icons() const {
        const std::string a = icon1->sprite ? icon1->sprite->name : "-";
        const std::string b = icon2->sprite ? icon2->sprite->name : "-";
        return a == b ? a : a + "/" + b;
    }
};

// Also stores Easy as the difficulty, so a test that wants Hard must set it after this call, or it
// is overwritten.
void storeLevels(plat::SettingsStore& s, int reflection, int shadow, int people) {
    s.setString(keys::Difficulty, keys::Easy);
    s.setInt(keys::ReflectionLevel, reflection);
    s.setInt(keys::ShadowLevel, shadow);
    s.setInt(keys::PeopleLevel, people);
}

} // namespace

// ---- menu mode -------------------------------------------------------------------------------------------

TEST(MenuNorvessa, FirstRunStoresAndShowsTheDefaults) {
    // No prepare function is passed, so the controller wakes with no settings stored by the test
    // and has to write the defaults itself.
    Menu m;
    plat::SettingsStore& s = m.store();
    EXPECT_EQ(s.getInt(keys::ReflectionLevel), 1);
    EXPECT_EQ(s.getInt(keys::ShadowLevel), 2);
    EXPECT_EQ(s.getInt(keys::PeopleLevel), 2);
    EXPECT_EQ(s.getString(keys::Difficulty), keys::Easy);
    EXPECT_TRUE(m.easy->activeSelf());
    EXPECT_FALSE(m.hard->activeSelf());
    EXPECT_EQ(m.reflText->text, "LOW");
    EXPECT_EQ(m.shadowText->text, "MAX");
    EXPECT_EQ(m.peopleText->text, "MAX");
    EXPECT_EQ(m.t.world->renderer().quality().shadows, plat::ShadowQuality::All);
    // At MAX both people marks are shown, whereas reflection and shadow show only their MAX mark.
    EXPECT_TRUE(m.peopleLow->activeSelf() && m.peopleMax->activeSelf());
    EXPECT_EQ(m.miles->text, "Loyalty Miles: 0.0");
    EXPECT_TRUE(m.hint->activeSelf());
    EXPECT_TRUE(m.lock->activeSelf());
    EXPECT_FALSE(m.loading->activeSelf());
    // A new player starts at night; the icons follow once before the first frame.
    EXPECT_EQ(s.getString(keys::TimeOfDay), keys::Night);
    m.t.frames(1);
    // The field counts day as 1, sunset as 2 and night as 3, while the store keeps the name.
    EXPECT_EQ(m.menu->TimeOfDay, 3);
    EXPECT_EQ(m.icons(), "night");
}

// total, last and stored are in the store's unit; text is the stored total divided by three, with
// one decimal. hintShown also tells whether the time of day is expected to be forced to night.
struct MilesCase {
    const char* label;
    float total, last;
    float stored;
    const char* text;
    bool hintShown, lockShown;
};

class LoyaltyMiles : public ::testing::TestWithParam<MilesCase> {};

TEST_P(LoyaltyMiles, FoldsTheLastRunIntoTheTotal) {
    const MilesCase& c = GetParam();
    Menu m([&](plat::SettingsStore& s) {
        storeLevels(s, 1, 2, 2);
        // Day is stored so that a forced change to night can be seen.
        s.setString(keys::TimeOfDay, keys::Day);
        s.setFloat(keys::LoyaltyMilesTotal, c.total);
        s.setFloat(keys::LoyaltyDistance, c.last);
    });
    EXPECT_FLOAT_EQ(m.store().getFloat(keys::LoyaltyMilesTotal), c.stored);
    // The last run's distance is cleared once it has been added, otherwise the next visit to the
    // menu would count it again.
    EXPECT_FLOAT_EQ(m.store().getFloat(keys::LoyaltyDistance), 0.f);
    EXPECT_EQ(m.miles->text, std::string("Loyalty Miles: ") + c.text);
    EXPECT_EQ(m.hint->activeSelf(), c.hintShown);
    EXPECT_EQ(m.lock->activeSelf(), c.lockShown);
    // Below 4 miles the time of day is forced to night, otherwise the stored day stays.
    EXPECT_EQ(m.store().getString(keys::TimeOfDay), c.hintShown ? keys::Night : keys::Day);
}

// The sum is rounded to tenths, with halves going to the even digit. 0.25 is 2.5 tenths and
// becomes 0.2; 0.5 + 0.25 = 0.75 is 7.5 tenths and becomes 0.8. The display divides afterwards:
// 12.3 / 3 = 4.1. The lock goes by the stored total and not by the text: 89.9 / 3 = 29.97 is shown
// as 30.0, yet the lock stays until 90.
INSTANTIATE_TEST_SUITE_P(
    Menu, LoyaltyMiles,
    ::testing::Values(MilesCase{"last_run_12_3", 0.f, 12.3f, 12.3f, "4.1", false, true},
                      MilesCase{"half_down_to_even", 0.25f, 0.f, 0.2f, "0.1", true, true},
                      MilesCase{"half_up_to_even", 0.5f, 0.25f, 0.8f, "0.3", true, true},
                      MilesCase{"lock_opens_at_90", 90.f, 0.f, 90.f, "30.0", false, false},
                      MilesCase{"lock_stays_at_89_9", 89.9f, 0.f, 89.9f, "30.0", false, true},
                      // A lost sample must not take the miles gathered so far with it.
                      MilesCase{"a_sample_that_is_no_number_adds_nothing", 50.f,
                                std::numeric_limits<float>::quiet_NaN(), 50.f, "16.7", false, true},
                      MilesCase{"an_endless_sample_adds_nothing", 50.f, std::numeric_limits<float>::infinity(), 50.f,
                                "16.7", false, true}),
    [](const auto& c) { return std::string(c.param.label); });

// 50 / 3 = 16.7 miles is past the 4 mile limit, where the controller hides the hint. With
// STARThelp null it must skip that step and still fill in the miles text.
TEST(MenuNorvessa, WithoutAStartHintAnExperiencedPlayerIsFine) {
    Menu m(
        [](plat::SettingsStore& s) {
            storeLevels(s, 1, 2, 2);
            s.setFloat(keys::LoyaltyMilesTotal, 50.f);
        },
        false);
    EXPECT_EQ(m.miles->text, "Loyalty Miles: 16.7");
}

TEST(MenuNorvessa, StoredDifficultyAndLevelsAreShown) {
    Menu m([](plat::SettingsStore& s) {
        storeLevels(s, 0, 1, 0);
        // Comes after storeLevels, which has just stored Easy.
        s.setString(keys::Difficulty, keys::Hard);
    });
    EXPECT_FALSE(m.easy->activeSelf());
    EXPECT_TRUE(m.hard->activeSelf());
    EXPECT_EQ(m.reflText->text, "OFF");
    // Level 0 hides the picture as well as both marks. Levels 1 and 2 keep the picture and show
    // one mark.
    EXPECT_FALSE(m.reflImage->activeSelf() || m.reflLow->activeSelf() || m.reflMax->activeSelf());
    EXPECT_EQ(m.shadowText->text, "LOW");
    // The quality has no step of its own for LOW: level 1 disables the renderer's shadows and
    // level 2 turns them all on.
    EXPECT_EQ(m.t.world->renderer().quality().shadows, plat::ShadowQuality::Disable);
    // The people texts run LOW, MED, MAX for levels 0 to 2, not OFF, LOW, MAX as for the other
    // two. Level 0 therefore reads LOW while both marks are hidden.
    EXPECT_EQ(m.peopleText->text, "LOW");
    EXPECT_FALSE(m.peopleLow->activeSelf() || m.peopleMax->activeSelf());
}

TEST(MenuNorvessa, UnknownStoredValuesLeaveTheDisplays) {
    Menu m([](plat::SettingsStore& s) {
        // 7 lies outside the known levels 0 to 2, so no display branch may match it.
        storeLevels(s, 7, 7, 7);
        s.setString(keys::Difficulty, "MEDIUM");
        s.setString(keys::TimeOfDay, "Dusk");
        s.setFloat(keys::LoyaltyMilesTotal, 30.f); // no forced night
    });
    // Both marks are still active because they were created that way and neither difficulty
    // matched. The same holds for the reflection mark below.
    EXPECT_TRUE(m.easy->activeSelf() && m.hard->activeSelf());
    EXPECT_EQ(m.reflText->text, "");
    EXPECT_TRUE(m.reflMax->activeSelf());
    m.t.frames(1);
    // Neither icon was given a sprite, and the unknown name stays in the store instead of being
    // replaced by a default.
    EXPECT_EQ(m.icons(), "-");
    EXPECT_EQ(m.store().getString(keys::TimeOfDay), "Dusk");
}

// One press of one button. stored is the level in the store just before the press and storedAfter
// the level just after it. low and max are compared only when text is not empty, and image only
// for the reflection button.
struct CycleCase {
    const char* label;
    int button; // 0 reflection, 1 shadow, 2 people
    int stored;
    const char* text; // "" = unchanged
    int storedAfter;
    bool low, max, image;
};

class LevelCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(LevelCycle, EachButtonStepsTheStoredLevel) {
    const CycleCase& c = GetParam();
    // The controller wakes with every level at 1, and the store is changed behind its back
    // afterwards. The press must therefore start from the store and not from the level it
    // remembers.
    Menu m([](plat::SettingsStore& s) { storeLevels(s, 1, 1, 1); });
    plat::SettingsStore& s = m.store();
    const std::string_view key = c.button == 0   ? keys::ReflectionLevel
                                 : c.button == 1 ? keys::ShadowLevel
                                                 : keys::PeopleLevel;
    s.setInt(key, c.stored);
    plat::Text* text = c.button == 0 ? m.reflText : c.button == 1 ? m.shadowText : m.peopleText;
    GameObject* low = c.button == 0 ? m.reflLow : c.button == 1 ? m.shadowLow : m.peopleLow;
    GameObject* max = c.button == 0 ? m.reflMax : c.button == 1 ? m.shadowMax : m.peopleMax;
    // Kept for the unknown level, where the press must leave the text as it was.
    const std::string before = text->text;
    if (c.button == 0) m.menu->CheckRelectionLevel();
    if (c.button == 1) m.menu->CheckShadowLevel();
    if (c.button == 2) m.menu->CheckPeopleLevel();
    EXPECT_EQ(text->text, *c.text ? std::string(c.text) : before);
    EXPECT_EQ(s.getInt(key), c.storedAfter);
    const int field = c.button == 0   ? m.menu->ReflectionLevel
                      : c.button == 1 ? m.menu->ShadowLevel
                                      : m.menu->PeopleLevel;
    // The field holds the stepped number before any wrap. From a stored 2 it becomes 3 while the
    // store goes back to 0, so the field and the store differ after a wrap.
    EXPECT_EQ(field, c.stored + 1);
    if (*c.text) {
        EXPECT_EQ(low->activeSelf(), c.low);
        EXPECT_EQ(max->activeSelf(), c.max);
        if (c.button == 0) { EXPECT_EQ(m.reflImage->activeSelf(), c.image); }
    }
}

// A press adds one and then matches the result. Reflection 0 gives 1, LOW; 1 gives 2, MAX; 2 gives
// 3, which wraps to OFF and stores 0. A stored -1 gives 0, which is OFF as well. A stored 5 gives
// 6, which matches nothing, so text and store stay.
INSTANTIATE_TEST_SUITE_P(Menu, LevelCycle,
                         ::testing::Values(CycleCase{"reflection_0", 0, 0, "LOW", 1, true, false, true},
                                           CycleCase{"reflection_1", 0, 1, "MAX", 2, false, true, true},
                                           CycleCase{"reflection_2", 0, 2, "OFF", 0, false, false, false},
                                           CycleCase{"reflection_minus_1", 0, -1, "OFF", 0, false, false, false},
                                           CycleCase{"reflection_unknown", 0, 5, "", 5, false, false, false},
                                           CycleCase{"shadow_0", 1, 0, "LOW", 1, true, false, false},
                                           CycleCase{"shadow_1", 1, 1, "MAX", 2, false, true, false},
                                           CycleCase{"shadow_2", 1, 2, "OFF", 0, false, false, false},
                                           CycleCase{"people_0", 2, 0, "MED", 1, true, false, false},
                                           CycleCase{"people_1", 2, 1, "MAX", 2, true, true, false},
                                           CycleCase{"people_2", 2, 2, "LOW", 0, false, false, false}),
                         [](const auto& c) { return std::string(c.param.label); });

// The second press shows that the wrap is read back from the store: it steps from the stored 0 to
// 1, LOW, and not onward from the 3 left in the field.
TEST(MenuNorvessa, ReflectionButtonFromMaxGoesOffThenLow) {
    Menu m([](plat::SettingsStore& s) { storeLevels(s, 2, 2, 2); });
    m.menu->CheckRelectionLevel();
    EXPECT_EQ(m.reflText->text, "OFF");
    m.menu->CheckRelectionLevel();
    EXPECT_EQ(m.reflText->text, "LOW");
    EXPECT_EQ(m.store().getInt(keys::ReflectionLevel), 1);
}

TEST(MenuNorvessa, ShadowButtonSetsTheQualityAndLogsTheLevel) {
    Menu m([](plat::SettingsStore& s) { storeLevels(s, 1, 1, 2); });
    // Shadow level 1 has shadows disabled already at waking, so the press below has a visible
    // change to make.
    ASSERT_EQ(m.t.world->renderer().quality().shadows, plat::ShadowQuality::Disable);
    m.menu->CheckShadowLevel();
    EXPECT_EQ(m.shadowText->text, "MAX");
    EXPECT_EQ(m.t.world->renderer().quality().shadows, plat::ShadowQuality::All);
    // The log names the level as stored after the press: here 1 has stepped to 2, and the 9
    // written below is reported as 9.
    EXPECT_TRUE(m.t.log.contains("Shadow level set to: 2"));
    m.store().setInt(keys::ShadowLevel, 9);
    m.menu->CheckShadowLevel(); // an unknown level still reports itself
    EXPECT_TRUE(m.t.log.contains("Shadow level set to: 9"));
}

TEST(MenuNorvessa, TimeOfDayCyclesDaySunsetNightDay) {
    Menu m([](plat::SettingsStore& s) {
        storeLevels(s, 1, 2, 2);
        // 30 / 3 = 10 miles is above the 4 mile limit. With less, waking would force the time of
        // day to night and the cycle would not start at day.
        s.setFloat(keys::LoyaltyMilesTotal, 30.f);
        s.setString(keys::TimeOfDay, keys::Day);
    });
    m.t.frames(1);
    ASSERT_EQ(m.menu->TimeOfDay, 1);
    EXPECT_EQ(m.icons(), "day");
    // The list starts at sunset because day is already showing. Three presses go once round and
    // end on day again.
    const std::pair<std::string_view, const char*> expected[] = {
        {keys::Sunset, "sunset"}, {keys::Night, "night"}, {keys::Day, "day"}};
    for (const auto& [stored, icon] : expected) {
        m.menu->ChangeTimeOfDay();
        // The store and both icons are checked straight after the press, with no frame in between,
        // so the button has to update them itself.
        EXPECT_EQ(m.store().getString(keys::TimeOfDay), stored);
        EXPECT_EQ(m.icons(), icon);
    }
    EXPECT_EQ(m.menu->TimeOfDay, 1);
}

TEST(MenuNorvessa, StoredSunsetIsShownBeforeTheFirstFrame) {
    Menu m([](plat::SettingsStore& s) {
        storeLevels(s, 1, 2, 2);
        // Enough miles to keep the stored sunset from being forced to night.
        s.setFloat(keys::LoyaltyMilesTotal, 30.f);
        s.setString(keys::TimeOfDay, keys::Sunset);
    });
    m.t.frames(1);
    EXPECT_EQ(m.menu->TimeOfDay, 2);
    EXPECT_EQ(m.icons(), "sunset");
}

TEST(MenuNorvessa, DifficultyButtonsAndTheScoreReset) {
    Menu m([](plat::SettingsStore& s) { storeLevels(s, 1, 2, 2); });
    m.menu->SellectHard();
    EXPECT_EQ(m.store().getString(keys::Difficulty), keys::Hard);
    EXPECT_TRUE(m.hard->activeSelf());
    EXPECT_FALSE(m.easy->activeSelf());
    // Stands for a score made on the hard setting, so the reset has to clear it even though it
    // ends by selecting Easy.
    m.store().setFloat("HighScore1_HARD", 12.f);
    m.store().setInt(keys::RunCompleted, 1);
    m.menu->ResetAllScores();
    // Asks for the key and not its value, because the reset has to remove the entries, not write
    // zeros over them.
    EXPECT_FALSE(m.store().hasKey("HighScore1_HARD"));
    EXPECT_FALSE(m.store().hasKey(keys::RunCompleted));
    EXPECT_TRUE(m.t.log.contains("All scores reset!"));
    EXPECT_EQ(m.store().getString(keys::Difficulty), keys::Easy);
    EXPECT_TRUE(m.easy->activeSelf());
    EXPECT_FALSE(m.hard->activeSelf());
}

// group is the button group the loader hides; the other must stay visible. runContext says whether
// the loader prepares a scored run, which means copying the chosen difficulty and clearing the
// completed mark.
struct LoaderCase {
    const char* label;
    void (MenuNorvessa::*load)();
    const char* scene;
    int group; // 1 or 2
    bool runContext;
};

class Loaders : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(Loaders, HideTheirGroupShowTheLoadingPictureAndLoad) {
    const LoaderCase& c = GetParam();
    Menu m([](plat::SettingsStore& s) {
        storeLevels(s, 1, 2, 2);
        s.setString(keys::Difficulty, keys::Hard);
        // "before" and the completed mark of 1 are leftovers from an earlier run. A loader with
        // run context must replace them with Hard and 0; the free sinking loader must leave both
        // alone.
        s.setString(keys::RunDifficulty, "before");
        s.setInt(keys::RunCompleted, 1);
    });
    // Set after the menu has been built and before the loader is called, so that the load finds an
    // empty scene file.
    useEmptyScenes(m.t);
    (m.menu->*c.load)();
    // The displays are checked before the next frame, because that frame changes the scene and the
    // menu's objects belong to the old one.
    EXPECT_FALSE((c.group == 1 ? m.group1 : m.group2)->activeSelf());
    EXPECT_TRUE((c.group == 1 ? m.group2 : m.group1)->activeSelf());
    EXPECT_TRUE(m.loading->activeSelf());
    EXPECT_EQ(m.store().getString(keys::RunDifficulty), c.runContext ? std::string(keys::Hard) : "before");
    EXPECT_EQ(m.store().getInt(keys::RunCompleted), c.runContext ? 0 : 1);
    m.t.frames(1);
    EXPECT_EQ(m.t.world->activeSceneName(), c.scene);
}

// Free sinking is the one row without run context. The last two rows hide the second group, the
// sister liner buttons, and the others hide the first.
INSTANTIATE_TEST_SUITE_P(
    Menu, Loaders,
    ::testing::Values(LoaderCase{"iceberg", &MenuNorvessa::LoadLevelIce1, "NorvessaICE1", 1, true},
                      LoaderCase{"ice_field", &MenuNorvessa::LoadLevelIce2, "NorvessaICE2pack", 1, true},
                      LoaderCase{"free_sinking", &MenuNorvessa::LoadLevelSink, "NorvessaSINK", 1, false},
                      LoaderCase{"mines", &MenuNorvessa::LoadLevelIce1fenmara, "NorvessaICE1fenmarra", 2, true},
                      LoaderCase{"sister_liner", &MenuNorvessa::LoadLevelIce1fenmara2, "NorvessaICE1fenmarra2", 2,
                                 true}),
    [](const auto& c) { return std::string(c.param.label); });

TEST(MenuNorvessa, PortLightsOneSecondAfterWaking) {
    Menu m([](plat::SettingsStore& s) { storeLevels(s, 1, 2, 2); });
    // 50 frames of 0.019 s make 0.95 s, just short of the second. Three more of 0.02 s bring it to
    // 1.01 s, when the lights must be on.
    m.t.frames(50, 0.019);
    EXPECT_FALSE(m.dayNight->PLights);
    m.t.frames(3, 0.02);
    EXPECT_TRUE(m.dayNight->PLights);
}

TEST(MenuNorvessa, VideoChannelAndQuit) {
    Menu m([](plat::SettingsStore& s) { storeLevels(s, 1, 2, 2); });
    // A cast to a reference throws if the world runs on another app backend, so no null check is
    // needed.
    auto& app = dynamic_cast<plat::AppNull&>(m.t.world->app());
    m.menu->VideoChannelURL = "https://video.example/channel";
    m.menu->YouTubeL();
    // A stored address takes precedence over the component's field, which is used only while
    // nothing is stored under the key.
    m.store().setString(MenuNorvessa::kVideoChannelKey, "https://video.example/other");
    m.menu->YouTubeL();
    ASSERT_EQ(app.openedUrls.size(), 2u);
    EXPECT_EQ(app.openedUrls[0], "https://video.example/channel");
    EXPECT_EQ(app.openedUrls[1], "https://video.example/other");
    m.menu->ExitGameNow();
    EXPECT_TRUE(app.quitRequested());
}

// ---- game mode -------------------------------------------------------------------------------------------

namespace {

/// A game scene's controller on the touch-controls object, with the liner, the rescue ship and the panels.
struct Game {
    test::GameWorld t;
    MenuNorvessa* menu = nullptr;
    GameObject *liner, *linerControls, *linerPanel, *rescue = nullptr, *rescueControls = nullptr,
                                                    *rescuePanel = nullptr;
    GameObject *failed, *reflMax, *reflCam, *reflLow, *touch;
    plat::Text* reason = nullptr;
    IcebergMaterialDistanceFade* tracker = nullptr;
    TouchSpriteRotationController* wheel = nullptr;

    // The switches leave out objects that the controller must be able to do without. The scene
    // name matters because the mission failed text depends on it.
    explicit Game(int reflectionLevel, bool withRescueShip = true, bool withDayNight = true,
                  const std::string& scene = "GameScene") {
        // Stored before the controller is created, since it applies the level on its own and no
        // test calls for it.
        t.world->settings().setInt(keys::ReflectionLevel, reflectionLevel);
        // Gives the world an empty scene with the chosen name. The objects are created afterwards,
        // so they belong to that scene.
        EXPECT_TRUE(t.loadText(R"({"objects": []})", nullptr, scene));
        plat::World& w = *t.world;
        if (withDayNight) w.createObject(names::kDayNightControl).addComponent<DayNight>();
        const std::string canvas = names::kControlsCanvas;
        // None of the controller's references are assigned in this fixture. It finds the ships,
        // canvases and panels by name, so the names used here must match the ones it looks for.
        liner = &w.createObject(names::kNorvessaMainControl);
        linerControls = &w.createObject("Canvas (Controls)");
        linerControls->addComponent<plat::Canvas>();
        linerPanel = &w.createObject(canvas);
        linerPanel->addComponent<plat::Canvas>();
        if (withRescueShip) {
            rescue = &w.createObject("RMS_Carpathia.MAIN.CONTROL");
            rescueControls = &w.createObject("Canvas (Controls) Catha");
            rescueControls->addComponent<plat::Canvas>();
            rescuePanel = &w.createObject(canvas + " (Cath)");
            rescuePanel->addComponent<plat::Canvas>();
        }
        failed = &w.createObject("MISSION FAILED");
        // A child of the panel with a recognisable text, so a test can tell whether the controller
        // replaced the reason or kept the scene's own.
        reason = &w.createObject("MissionFailedInfo", &failed->transform()).addComponent<plat::Text>();
        reason->text = "Scene reason";
        reflMax = &w.createObject("REFLECTION.MAX");
        reflCam = &w.createObject("Reflection Render");
        reflLow = &w.createObject(names::kHullReflectionControl);
        touch = &w.createObject(names::kTouchControler);
        // Inactive until the tracker has its references, so that all three components wake
        // together in a complete scene.
        touch->setActive(false);
        tracker = &touch->addComponent<IcebergMaterialDistanceFade>();
        // The tracker starts on the liner. The second reference is the rescue ship, which the
        // rescue switch moves it to; without that ship it stays null.
        tracker->referenceTransform = &liner->transform();
        if (rescue) tracker->referenceTransform2 = &rescue->transform();
        wheel = &touch->addComponent<TouchSpriteRotationController>();
        menu = &touch->addComponent<MenuNorvessa>();
        touch->setActive(true);
    }
};

} // namespace

TEST(MenuNorvessaGame, WakesWithTheSceneFoundAndThePanelHidden) {
    Game g(1);
    EXPECT_EQ(g.menu->Norvessa.get(), g.liner);
    EXPECT_EQ(g.menu->RMS_Carpathia.get(), g.rescue);
    // This reference leads back to the object that carries the controller itself.
    EXPECT_EQ(g.menu->TouchSwitchCath.get(), g.touch);
    EXPECT_EQ(&g.menu->NorvessaCanvas2->gameObject(), g.linerPanel);
    EXPECT_EQ(&g.menu->RMS_CarpathiaCanvas1->gameObject(), g.rescueControls);
    // The panel is hidden during waking, before any frame has run. The rescue ship is checked only
    // after the first frame.
    EXPECT_FALSE(g.failed->activeSelf());
    g.t.frames(1);
    // The rescue ship waits hidden with its controls.
    EXPECT_FALSE(g.rescue->activeSelf() || g.rescueControls->activeSelf() || g.rescuePanel->activeSelf());
    EXPECT_TRUE(g.liner->activeSelf());
}

// field is the level the controller holds after applying the stored one. For an unknown level it
// is 0 although the store says otherwise.
struct ReflectionCase {
    int stored;
    bool max, low, cam;
    int field;
};

class GameReflection : public ::testing::TestWithParam<ReflectionCase> {};

TEST_P(GameReflection, AppliesTheStoredLevel) {
    const ReflectionCase& c = GetParam();
    Game g(c.stored);
    // The level is applied by the end of the first frame, without the step that a press of the
    // menu button makes: a stored 1 stays 1.
    g.t.frames(1);
    EXPECT_TRUE(g.t.log.contains("Checking Reflection Level..." + std::to_string(c.stored)));
    EXPECT_EQ(g.reflMax->activeSelf(), c.max);
    EXPECT_EQ(g.reflLow->activeSelf(), c.low);
    EXPECT_EQ(g.reflCam->activeSelf(), c.cam);
    EXPECT_EQ(g.menu->ReflectionLevel, c.field);
}

// Level 1 needs both the hull reflection and the reflection render object, level 2 only the MAX
// object, and level 0 none. Level 5 matches nothing, so all three stay active as created and the
// field stays 0.
INSTANTIATE_TEST_SUITE_P(MenuNorvessaGame, GameReflection,
                         ::testing::Values(ReflectionCase{0, false, false, false, 0},
                                           ReflectionCase{1, false, true, true, 1},
                                           ReflectionCase{2, true, false, false, 2},
                                           ReflectionCase{5, true, true, true, 0}));

TEST(MenuNorvessaGame, MissionFailedFreezesBehindThePanel) {
    Game g(1, true, true, "NorvessaICE1");
    g.t.frames(1);
    g.menu->MissionFailed();
    // The game is slowed to a hundredth and not stopped, so game time still creeps on behind the
    // panel.
    EXPECT_FLOAT_EQ(g.t.world->time().timeScale(), 0.01f);
    EXPECT_TRUE(g.failed->activeSelf());
    EXPECT_EQ(g.menu->MissionFAILEDreasonText.get(), g.reason);
    // The controller writes this reason for NorvessaICE1. The next test uses another scene, where
    // the text must stay.
    EXPECT_EQ(g.reason->text, "Captain! You hit a large iceberg!");
    // Nothing returns by itself: 5 game seconds later (500 real ones) the panel still stands.
    g.t.frames(500, 1.0);
    EXPECT_EQ(g.t.world->activeSceneName(), "NorvessaICE1");
    EXPECT_TRUE(g.failed->activeSelf());
}

TEST(MenuNorvessaGame, MissionFailedElsewhereKeepsTheScenesReason) {
    // Built without the day/night holder, so mission failed also has to work when that object is
    // absent.
    Game g(1, true, false, "NorvessaICE1fenmarra");
    g.t.frames(1);
    g.menu->MissionFailed();
    g.menu->MissionFailed(); // a second report repeats the same steps
    EXPECT_EQ(g.reason->text, "Scene reason");
    EXPECT_FLOAT_EQ(g.t.world->time().timeScale(), 0.01f);
    // The fixture has no view controller. That step is logged and skipped, and the panel and the
    // slow time must not depend on it.
    EXPECT_TRUE(g.t.log.contains("no view controller"));
}

TEST(MenuNorvessaGame, LightsOnWithoutTheDayNightHolderLogsAndSkips) {
    Game g(1, true, false);
    // 70 frames of 0.02 s make 1.4 s, well past the second after which the port lights are
    // switched on.
    g.t.frames(70, 0.02);
    EXPECT_TRUE(g.t.log.contains("MenuNorvessa: no day/night controller"));
}

TEST(MenuNorvessaGame, RescueSwitchHandsPlayToTheRescueShip) {
    Game g(1);
    // The rescue ship is put away by the end of the first frame, so the switch is made after it
    // and has a hidden ship to bring back.
    g.t.frames(1);
    g.menu->LoadRescueMission();
    EXPECT_FALSE(g.liner->activeSelf() || g.linerControls->activeSelf() || g.linerPanel->activeSelf());
    EXPECT_TRUE(g.rescue->activeSelf() && g.rescueControls->activeSelf() && g.rescuePanel->activeSelf());
    // The iceberg fade measures from this transform, so it has to follow the ship now in play and
    // not the hidden liner.
    EXPECT_EQ(g.tracker->referenceTransform.get(), &g.rescue->transform());
}

TEST(MenuNorvessaGame, RescueSwitchWithoutTheRescueShipKeepsTheTrackerOnTheLiner) {
    Game g(1, false);
    g.t.frames(1);
    g.menu->LoadRescueMission();
    // The liner and its controls are put away even when there is no ship to take over.
    EXPECT_FALSE(g.liner->activeSelf() || g.linerControls->activeSelf() || g.linerPanel->activeSelf());
    // With no second reference to move to, the tracker keeps the liner's transform and is not set
    // to null.
    EXPECT_EQ(g.tracker->referenceTransform.get(), &g.liner->transform());
    EXPECT_TRUE(g.t.log.contains("no rescue ship"));
}

TEST(MenuNorvessaGame, ReloadAndMenuButtons) {
    Game g(1);
    // The fixture loaded GameScene from text, so the reload needs a scene file of that name, which
    // this folder provides.
    useEmptyScenes(g.t);
    g.menu->LoadLevelRELOAD();
    g.t.frames(1);
    EXPECT_EQ(g.t.world->activeSceneName(), "GameScene");
    // The reloaded scene is empty, and the fixture's controller belonged to the scene before it.
    // The second button therefore gets a new controller, and g.menu must not be used from here on.
    GameObject& holder = g.t.world->createObject("TOUCH");
    holder.addComponent<MenuNorvessa>().LoadLevelMainMenu();
    g.t.frames(1);
    EXPECT_EQ(g.t.world->activeSceneName(), "MenuMain");
}
