// The menu controller and in-game mission controller.
#include "gameflow/MenuNorvessa.h"

#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "gameflow/TOPSCORE.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/ViewControls.h"
#include "platform/App.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "world/DayNight.h"

#include <cmath>
#include <cstdio>

using namespace plat;

namespace {

// One component serves two kinds of scene, and the Menu flag decides which path onCreate and
// onStart take. In the menu, setUpMenu reads the settings store, fills it on a first run and adds
// the last run's distance to the total; the buttons then write the same keys and redraw the
// displays. In a game scene the handles are found by name, the stored reflection level is applied,
// and MissionFailed and LoadRescueMission change the running mission. The store carries choices
// from one scene to the next, so the loaders write the run's keys before they load.
void showCanvas(const Ref<Canvas>& c, bool on) {
    if (Canvas* k = c.get()) k->gameObject().setActive(on);
}

// An unassigned text is passed over, so a scene need not provide every display.
void setText(const Ref<Text>& t, std::string s) {
    if (Text* x = t.get()) x->setText(std::move(s));
}

} // namespace

// ---- set-up ----------------------------------------------------------------------------------------------

void MenuNorvessa::onCreate() {
    // The menu path looks up only the day/night holder and returns before the searches below; its
    // other handles keep what the scene gave them.
    if (Menu) {
        DayNightControl = find(names::kDayNightControl);
        callLater(&MenuNorvessa::LightsOn, 1.0);
        setUpMenu();
        return;
    }
    RMS_CarpathiaCanvas1 = findComponentOn<Canvas>("Canvas (Controls) Catha");
    RMS_CarpathiaCanvas2 = findComponentOn<Canvas>(names::kControlsCanvasCath);
    TouchSwitchCath = find(names::kTouchControler);
    NorvessaCanvas1 = findComponentOn<Canvas>("Canvas (Controls)");
    NorvessaCanvas2 = findComponentOn<Canvas>(names::kControlsCanvas);
    MissionFAILED = find(names::kMissionFailed);
    show(MissionFAILED, false);
    DayNightControl = find(names::kDayNightControl);
    callLater(&MenuNorvessa::LightsOn, 1.0);
    // Both ships are looked up here because onStart tests and hides the rescue ship, and
    // LoadRescueMission reuses the handles without searching again.
    Norvessa = find(names::kNorvessaMainControl);
    RMS_Carpathia = find(names::kCarpathiaMainControl);
}

void MenuNorvessa::setUpMenu() {
    SettingsStore& s = settings();
    // An empty difficulty marks a first run. The defaults have to be stored before the reads
    // below, which then treat a new player and a returning one alike.
    if (s.getString(keys::Difficulty).empty()) {
        s.setInt(keys::ReflectionLevel, 1);
        s.setInt(keys::ShadowLevel, 2);
        s.setInt(keys::PeopleLevel, 2);
        s.setString(keys::Difficulty, keys::Easy);
        show(EASYicon, true);
        show(HARDicon, false);
    }
    const std::string difficulty = s.getString(keys::Difficulty);
    if (difficulty == keys::Hard) {
        show(EASYicon, false);
        show(HARDicon, true);
    } else if (difficulty == keys::Easy) {
        show(EASYicon, true);
        show(HARDicon, false);
    }

    // These calls only display what is stored; a level outside 0 to 2 leaves the label, the
    // objects and the field untouched.
    showReflectionLevel(s.getInt(keys::ReflectionLevel));
    showShadowLevel(s.getInt(keys::ShadowLevel));
    showPeopleLevel(s.getInt(keys::PeopleLevel));

    show(LOADSCREEN, false);
    // The lock is shown first and taken away at the end only when the miles suffice, so an
    // unreadable total leaves it in place.
    show(LoyaltyMilesLOCK, true);

    // The stored total counts three units to a mile: 45.0 is shown as 15.0, the starting help goes
    // from 12 units on, and the lock opens at 90.
    const float miles = foldLoyaltyMiles(s) / 3.f;
    char shown[48];
    std::snprintf(shown, sizeof shown, "%.1f", static_cast<double>(miles));
    setText(LoyaltyMilestext, std::string("Loyalty Miles: ") + shown);
    // Written as a negated comparison because a NaN fails every ordering test: it lands in this
    // branch, where a plain "less than 4" would miss it.
    if (!(miles >= 4.f)) { // a new player (or an unreadable total) starts at night
        // Setting 2 makes the next call step to 3, which stores Night. onStart reads that stored
        // value later, so its fallback to Day does not apply here.
        TimeOfDay = 2;
        ChangeTimeOfDay();
    } else {
        show(STARThelp, false);
    }
    if (miles >= 30.f) show(LoyaltyMilesLOCK, false);
}

// Moves the last run's distance into the running total and returns the new total in stored units,
// not in miles.
float MenuNorvessa::foldLoyaltyMiles(SettingsStore& s) {
    const float total = s.getFloat(keys::LoyaltyMilesTotal);
    float last = s.getFloat(keys::LoyaltyDistance);
    // The sample is cleared as soon as it is read, so opening the menu again without a new run
    // adds nothing.
    s.setFloat(keys::LoyaltyDistance, 0.f);
    // A sample that is no distance would wipe out every mile gathered so far: it adds nothing.
    if (!std::isfinite(last)) {
        log().warning("MenuNorvessa: the last run's distance is not a usable number; it adds no Loyalty Miles");
        last = 0.f;
    }
    // One decimal, halves to the even neighbour (the default rounding mode of nearbyint).
    const float n = std::nearbyint((total + last) * 10.f) / 10.f;
    s.setFloat(keys::LoyaltyMilesTotal, n);
    return n;
}

void MenuNorvessa::onStart() {
    if (Menu) {
        showStoredTimeOfDay();
        return;
    }
    // Game scenes apply the stored level to their own objects, including the reflection camera
    // that the menu version leaves alone. A level outside 0 to 2 keeps the objects as the scene
    // has them.
    const int level = settings().getInt(keys::ReflectionLevel);
    log().info("Checking Reflection Level..." + std::to_string(level));
    RflectionMAX = find("REFLECTION.MAX");
    RflectionLOWcamera = find(names::kReflectionRender);
    RflectionLOW = find(names::kHullReflectionControl);
    if (level == 0) {
        ReflectionLevel = 0;
        show(RflectionMAX, false);
        show(RflectionLOW, false);
        show(RflectionLOWcamera, false);
    } else if (level == 1) {
        ReflectionLevel = 1;
        show(RflectionMAX, false);
        show(RflectionLOW, true);
        show(RflectionLOWcamera, true);
    } else if (level == 2) {
        ReflectionLevel = 2;
        show(RflectionLOW, false);
        show(RflectionLOWcamera, false);
        show(RflectionMAX, true);
    }
    // The rescue ship and its controls stay hidden until LoadRescueMission brings them in. In a
    // scene without that ship its canvases are not touched.
    if (RMS_Carpathia) {
        show(RMS_Carpathia, false);
        showCanvas(RMS_CarpathiaCanvas1, false);
        showCanvas(RMS_CarpathiaCanvas2, false);
    }
}

// ---- time of day -----------------------------------------------------------------------------------------

void MenuNorvessa::setIcons(const std::shared_ptr<Sprite>& picture) {
    if (Image* i = MainTimeIcon.get()) i->sprite = picture;
    if (Image* i = MainTimeIcon2.get()) i->sprite = picture;
}

// Brings the icons and the TimeOfDay number in line with the stored word. The number matters
// beyond display, since ChangeTimeOfDay counts on from it.
void MenuNorvessa::showStoredTimeOfDay() {
    SettingsStore& s = settings();
    // With nothing stored, Day is written first and then read back below, so the first visit
    // follows the same path as later ones.
    if (s.getString(keys::TimeOfDay).empty()) {
        TimeOfDay = 1;
        setIcons(DayIcon);
        s.setString(keys::TimeOfDay, keys::Day);
    }
    const std::string stored = s.getString(keys::TimeOfDay);
    if (stored == keys::Sunset) {
        TimeOfDay = 2;
        setIcons(SunSetIcon);
    } else if (stored == keys::Day) {
        TimeOfDay = 1;
        setIcons(DayIcon);
    } else if (stored == keys::Night) {
        TimeOfDay = 3;
        setIcons(NightIcon);
    } else {
        // An unknown word changes neither the icons, the number nor the store.
        return;
    }
    s.setString(keys::TimeOfDay, stored);
}

void MenuNorvessa::ChangeTimeOfDay() {
    SettingsStore& s = settings();
    // The step comes before the switch, so each case names the new time: 1 day, 2 sunset, 3 night.
    // From night the count reaches 4, which wraps to 1; from the initial 0 it goes to day.
    ++TimeOfDay;
    switch (TimeOfDay) {
    case 1:
        setIcons(DayIcon);
        s.setString(keys::TimeOfDay, keys::Day);
        break;
    case 2:
        setIcons(SunSetIcon);
        s.setString(keys::TimeOfDay, keys::Sunset);
        break;
    case 3:
        setIcons(NightIcon);
        s.setString(keys::TimeOfDay, keys::Night);
        break;
    case 4:
        TimeOfDay = 1;
        setIcons(DayIcon);
        s.setString(keys::TimeOfDay, keys::Day);
        break;
    default: break;
    }
}

void MenuNorvessa::LightsOn() {
    GameObject* holder = DayNightControl.get();
    DayNight* dn = holder ? holder->getComponent<DayNight>() : nullptr;
    // The holder and its DayNight component can each be absent; either case ends in the warning.
    if (!dn) {
        log().warning("MenuNorvessa: no day/night controller, port lights left as they are");
        return;
    }
    dn->PortLightsONoFF();
}

// ---- level displays and cycles ---------------------------------------------------------------------------

void MenuNorvessa::showReflectionLevel(int level) {
    switch (level) {
    case 0:
        setText(ReflectionLText, "OFF");
        show(RflectionMAX, false);
        show(RflectionLOW, false);
        show(RflectionIMAGE, false);
        break;
    case 1:
        setText(ReflectionLText, "LOW");
        show(RflectionMAX, false);
        show(RflectionLOW, true);
        show(RflectionIMAGE, true);
        break;
    case 2:
        setText(ReflectionLText, "MAX");
        show(RflectionLOW, false);
        show(RflectionMAX, true);
        show(RflectionIMAGE, true);
        break;
    default: return;
    }
    ReflectionLevel = level;
}

void MenuNorvessa::showShadowLevel(int level) {
    switch (level) {
    case 0:
        setText(ShadowLevelText, "OFF");
        show(ShadowMAX, false);
        show(ShadowLOW, false);
        // This is a renderer-wide setting, not one object's. OFF and LOW both disable it and
        // differ in the label and the ShadowLOW object; MAX alone turns it on.
        renderer().quality().shadows = ShadowQuality::Disable;
        break;
    case 1:
        setText(ShadowLevelText, "LOW");
        show(ShadowMAX, false);
        show(ShadowLOW, true);
        renderer().quality().shadows = ShadowQuality::Disable;
        break;
    case 2:
        setText(ShadowLevelText, "MAX");
        show(ShadowLOW, false);
        show(ShadowMAX, true);
        renderer().quality().shadows = ShadowQuality::All;
        break;
    default: return;
    }
    ShadowLevel = level;
}

// Unlike the other two displays, the groups add up: 0 shows neither, 1 shows PeopleLOW, and 2
// shows PeopleLOW and PeopleMAX together.
void MenuNorvessa::showPeopleLevel(int level) {
    switch (level) {
    case 0:
        setText(PeopleLevelText, "LOW");
        show(PeopleMAX, false);
        show(PeopleLOW, false);
        break;
    case 1:
        setText(PeopleLevelText, "MED");
        show(PeopleMAX, false);
        show(PeopleLOW, true);
        break;
    case 2:
        setText(PeopleLevelText, "MAX");
        show(PeopleLOW, true);
        show(PeopleMAX, true);
        break;
    default: return;
    }
    PeopleLevel = level;
}

// Each cycle goes one step on from the stored level: 0 to 1, 1 to 2, and 2 (or -1) back to 0; the displays
// above are exactly the looks of the new level.
namespace {
int nextLevel(int stored) {
    if (stored == 0) return 1;
    if (stored == 1) return 2;
    if (stored == 2 || stored == -1) return 0;
    // Any negative number would do, since the callers act only on a result of 0 or more.
    return -100; // unknown: the cycle leaves everything as it is
}
} // namespace

void MenuNorvessa::CheckRelectionLevel() {
    const int stored = settings().getInt(keys::ReflectionLevel);
    const int next = nextLevel(stored);
    // The display and the store change together or not at all: a stored 1 shows MAX and stores 2,
    // while a stored 7 gives -100 and skips both.
    if (next >= 0) {
        showReflectionLevel(next);
        settings().setInt(keys::ReflectionLevel, next);
    }
    ReflectionLevel = stored + 1;
}

void MenuNorvessa::CheckShadowLevel() {
    const int stored = settings().getInt(keys::ShadowLevel);
    const int next = nextLevel(stored);
    if (next >= 0) {
        showShadowLevel(next);
        settings().setInt(keys::ShadowLevel, next);
    }
    ShadowLevel = stored + 1;
    log().info("Shadow level set to: " + std::to_string(settings().getInt(keys::ShadowLevel)));
}

void MenuNorvessa::CheckPeopleLevel() {
    const int stored = settings().getInt(keys::PeopleLevel);
    const int next = nextLevel(stored);
    if (next >= 0) {
        showPeopleLevel(next);
        settings().setInt(keys::PeopleLevel, next);
    }
    PeopleLevel = stored + 1;
}

// ---- difficulty and scores -------------------------------------------------------------------------------

void MenuNorvessa::SellectEasy() {
    // The difficulty is stored before the boards refresh, so a board that reads it sees the new
    // choice.
    settings().setString(keys::Difficulty, keys::Easy);
    show(EASYicon, true);
    show(HARDicon, false);
    RefreshAllScores();
}

void MenuNorvessa::SellectHard() {
    settings().setString(keys::Difficulty, keys::Hard);
    show(EASYicon, false);
    show(HARDicon, true);
    RefreshAllScores();
}

void MenuNorvessa::RefreshAllScores() {
    for (TOPSCORE* board : findComponents<TOPSCORE>()) board->RefreshScore();
}

void MenuNorvessa::ResetAllScores() {
    keys::resetAllScores(settings(), log());
    RefreshAllScores();
    // Goes through the same path as the easy button, so the stored difficulty and both icons agree
    // after a reset.
    SellectEasy();
}

// ---- scene loaders ---------------------------------------------------------------------------------------

void MenuNorvessa::SaveRunContext() {
    // Copies the menu's choice under a key of its own, so changing the difficulty setting later
    // does not alter the one recorded for this run.
    settings().setString(keys::RunDifficulty, settings().getString(keys::Difficulty));
    settings().setInt(keys::RunCompleted, 0);
}

void MenuNorvessa::loadFromMenu(const Ref<GameObject>& group, bool runContext, const char* scene) {
    show(group, false);
    show(LOADSCREEN, true);
    // Written before the scene change, so the new scene can read it. LoadLevelSink passes false
    // and leaves the keys of the previous run as they were.
    if (runContext) SaveRunContext();
    loadScene(scene);
}

void MenuNorvessa::LoadLevelIce1() { loadFromMenu(Disable1, true, names::kNorvessaIce1); }
void MenuNorvessa::LoadLevelIce2() { loadFromMenu(Disable1, true, names::kNorvessaIce2Pack); }
void MenuNorvessa::LoadLevelSink() { loadFromMenu(Disable1, false, names::kNorvessaSink); }
void MenuNorvessa::LoadLevelIce1fenmara() { loadFromMenu(Disable2, true, names::kNorvessaIce1Fenmarra); }
void MenuNorvessa::LoadLevelIce1fenmara2() { loadFromMenu(Disable2, true, names::kNorvessaIce1Fenmarra2); }

void MenuNorvessa::LoadLevelMainMenu() { loadScene(names::kMenuMain); }

void MenuNorvessa::LoadLevelRELOAD() { loadScene(activeSceneName()); }

void MenuNorvessa::ExitGameNow() { app().quit(); }

void MenuNorvessa::YouTubeL() { app().openUrl(settings().getString(kVideoChannelKey, VideoChannelURL)); }

// ---- game mode -------------------------------------------------------------------------------------------

void MenuNorvessa::MissionFailed() {
    // Set before anything that may be absent, so missionHasFailed answers true even without a view
    // controller or a panel. Nothing in this class sets it back.
    missionFailed_ = true;
    GameObject* holder = DayNightControl.get();
    if (ViewControls* views = holder ? holder->getComponent<ViewControls>() : nullptr) views->TOPdownView();
    else log().warning("MenuNorvessa: no view controller, the mission-failed view stays as it is");
    // Game time is slowed to a hundredth rather than stopped: one second of it takes 100 real
    // seconds.
    time().setTimeScale(0.01f);
    show(MissionFAILED, true);
    GameObject* info = find("MissionFailedInfo");
    MissionFAILEDreasonText = info ? info->getComponent<Text>() : nullptr;
    // Only this scene gets its reason from code; in others the panel keeps the text it already
    // has.
    if (activeSceneName() == names::kNorvessaIce1)
        setText(MissionFAILEDreasonText, "Captain! You hit a large iceberg!");
}

// Swaps the ships and their controls first, then the tracker. The early returns below therefore
// leave the player on the rescue ship's controls with the tracker unchanged.
void MenuNorvessa::LoadRescueMission() {
    show(Norvessa, false);
    showCanvas(NorvessaCanvas1, false);
    showCanvas(NorvessaCanvas2, false);
    show(RMS_Carpathia, true);
    showCanvas(RMS_CarpathiaCanvas1, true);
    showCanvas(RMS_CarpathiaCanvas2, true);
    GameObject* touch = TouchSwitchCath.get();
    if (auto* wheel = touch ? touch->getComponent<TouchSpriteRotationController>() : nullptr) wheel->CathSettings();
    // The tracker is expected on this controller's own object; a scene without one simply has no
    // race to restart.
    auto* tracker = gameObject().getComponent<IcebergMaterialDistanceFade>();
    if (!tracker) return;
    // Without a rescue ship there is nothing to measure: the tracker keeps following the liner.
    if (!RMS_Carpathia || !tracker->referenceTransform2) {
        log().warning("MenuNorvessa: no rescue ship, the race tracker keeps its reference");
        return;
    }
    tracker->referenceTransform = tracker->referenceTransform2;
    // The timer restarts only after the reference has moved, so the new timing belongs to the
    // rescue ship.
    tracker->ResetTimer();
}
