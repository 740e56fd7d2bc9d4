// The controller's start: the named objects it wires itself to, the stored time of day with its intro
// caption and clock, the scene modes, the shadow level, the random sky, and the first look.
#include "world/DayNight.h"

#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/ReflectionProbe.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Volume.h"

#include <array>
#include <string>
#include <string_view>

using namespace plat;

namespace {

// The first three captions are also the first entries of the clock rows. The clock finds its place
// by comparing text exactly, so both uses must share these constants.
constexpr char kDayCaption[] = "14th April 1912, 1:30 PM";
constexpr char kSunsetCaption[] = "14th April 1912, 7:10 PM";
constexpr char kNightCaption[] = "15th April 1912, 01:45 AM";
// This and the next two captions appear in no clock row, so the clock leaves them unchanged.
constexpr char kIcebergCaption[] = "<size=30>ICEBERG CHALLENGE</size> \n<size=20>Set best time out of Icefield!</size>";
constexpr char kIceFieldCaption[] = "<size=30>ICE FIELD CHALLENGE</size> \n <size=20>Reach new highest level!</size>";
constexpr char kFenmarraCaption[] = "November 21, 1916";

/// The captions the clock knows, each followed by its next three minutes.
constexpr std::array<std::array<const char*, 4>, 3> kClock{{
    {kDayCaption, "14th April 1912, 1:31 PM", "14th April 1912, 1:32 PM", "14th April 1912, 1:33 PM"},
    {kNightCaption, "15th April 1912, 01:46 AM", "15th April 1912, 01:47 AM", "15th April 1912, 01:48 AM"},
    {kSunsetCaption, "14th April 1912, 7:11 PM", "14th April 1912, 7:12 PM", "14th April 1912, 7:13 PM"},
}};

// A missing object counts as not shown.
bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

} // namespace

// The lookups run at creation because onStart already needs some of them, such as PlungeButton.
void DayNight::onCreate() { findSceneObjects(); }

void DayNight::findSceneObjects() {
    PlungeButton = find("PlungeView");
    if (!PlungeButton) log().warning("PlungeButton not found in scene: PlungeView");
    MainUserControl = find(names::kNorvessaMainControl);
    ShipPower = find(names::kSinkPowerOut);
    ICEcolour = find(names::kTouchControler);
    SunSetLight = find("Directional Light SunSet");
    DayLight = find("Directional Light");
    DayLight2 = find("Directional Light 2 Day");
    PLon = find("PortLights ON");
    PLoff = find("PortLights OFF");
    BackLight = find("Point Light Back");
    FrontLight = find("Point Light FRONT");
    // The water and the probe are assigned only when their object is found, so otherwise they keep
    // the value they had. The plain lookups around them overwrite their field even when nothing is
    // found.
    if (GameObject* water = find("water plane main")) WaterPlainRend = water->getComponent<MeshRenderer>();
    if (GameObject* p = find("Reflection Probe")) probe = p->getComponent<ReflectionProbe>();
    PARTICALcontrol = find("PARTICALcontrol");
    DAYclouds = find("CLOUDS DAY!!!");
    SUNSETclouds = find("CLOUDS SUNSET!!!");
    ICEHIDE2 = find("ICEberg.HIDE (SINK LEVEL)");
    // It starts hidden and stays so until the night look of the sinking scene shows it.
    show(ICEHIDE2, false);
}

// The order matters: the stored time sets DN and SunSet, the scene mode may then replace the
// caption, the sky is picked from the list SunSet selects, and DAYNIGHT comes last to apply the
// result.
void DayNight::onStart() {
    Split = false;
    // False is the starting point for day, because DAYNIGHT flips it before choosing a look.
    DN = false;
    GameObject* volume = find("Global Volume");
    globalVolume = volume ? volume->getComponent<Volume>() : nullptr;
    GameObject* intro = find("Text (Scene Intro)");
    SceneOpenText = intro ? intro->getComponent<Text>() : nullptr;
    applyStoredTimeOfDay();
    applySceneMode();
    applyShadowLevel();
    // The look writes its exposure into the current sky, so the sky must be chosen before DAYNIGHT
    // runs; the other way round, the new sky would keep its own exposure.
    SetRandomSkybox();
    // Both lists are emptied first so that objects already in them are not entered twice.
    portLights.clear();
    for (GameObject* o : findAllWithTag("LightsPort")) portLights.emplace_back(o);
    PIPES.clear();
    for (GameObject* o : findAllWithTag("Pipes")) PIPES.emplace_back(o);
    // This comes after the stored time so that it overrides it: a stored day leaves DN false, this
    // makes it true, and the flip turns it into night.
    if (Menu) DN = true; // the menu opens on the night look
    show(ICEHIDE, false);
    DAYNIGHT();
    app().setKeepAwake(true);
}

// DN is stored here as the reverse of the wanted look. Night sets true, which flips to false; day
// and sunset go in as false and flip to true, with SunSet telling them apart. An unknown or absent
// value returns early, with no caption or clock, and DN stays false, which leads to the day look.
void DayNight::applyStoredTimeOfDay() {
    const std::string stored = settings().getString(keys::TimeOfDay);
    const char* caption = nullptr;
    if (stored == keys::Sunset) {
        SunSet = true;
        caption = kSunsetCaption;
        if (shown(PlungeButton)) show(PlungeButton, false);
    } else if (stored == keys::Day) {
        DN = false;
        SunSet = false;
        caption = kDayCaption;
        show(PARTICALcontrol, false); // the day look shows it again
        if (shown(PlungeButton)) show(PlungeButton, false);
    } else if (stored == keys::Night) {
        SunSet = false;
        DN = true;
        caption = kNightCaption;
        // The timer is set only if the button was showing, so one that was already hidden is not
        // brought up after 20 s.
        if (shown(PlungeButton)) {
            show(PlungeButton, false);
            callLater(&DayNight::PlungeButtonEnable, 20.0);
        }
    } else {
        return;
    }
    // Without the caption the clock has nothing to advance.
    if (Text* text = SceneOpenText.get(); text && globalVolume) {
        text->setText(caption);
        callLater(&DayNight::CounterTime, 3.0);
    }
}

// This runs after the stored time so that a scene's caption replaces the time of day. The clock
// may already be scheduled by then; it finds no matching row and does nothing.
void DayNight::applySceneMode() {
    const std::string& scene = activeSceneName();
    const char* caption = nullptr;
    if (scene == names::kNorvessaIce1) {
        ICEchallange = true;
        caption = kIcebergCaption;
    } else if (scene == names::kNorvessaIce2Pack) {
        ICEchallangePACK = true;
        caption = kIceFieldCaption;
    } else if (scene == names::kNorvessaIce1Fenmarra || scene == names::kNorvessaIce1Fenmarra2) {
        FenmarraLevel = true;
        caption = kFenmarraCaption;
        // By the time this fires onStart has finished, so DN holds the look on screen.
        // FenmarraLevel is set, so the pipes are repainted too.
        callLater(&DayNight::LateSmokeStackCheck, 0.4);
    }
    if (Text* text = SceneOpenText.get(); caption && text && globalVolume) text->setText(caption);
}

// The global quality changes only for levels 0 to 2, but each active light is set for any level:
// soft shadows at 2, none otherwise. Lights that are inactive now keep their setting.
void DayNight::applyShadowLevel() {
    const int level = settings().getInt(keys::ShadowLevel);
    QualitySettings& q = renderer().quality();
    if (level == 0 || level == 1) q.shadows = ShadowQuality::Disable;
    else if (level == 2) q.shadows = ShadowQuality::All;
    // Level 1 keeps the passengers' blob shadows; only the real-time ones go.
    for (Light* l : findComponents<Light>())
        if (l->isActiveAndEnabled()) l->shadows = level == 2 ? LightShadows::Soft : LightShadows::None;
}

void DayNight::SetRandomSkybox() {
    const Materials& list = SunSet ? skyboxSunset : skyboxes;
    // An empty list has to stop here, as there would be no valid index to draw.
    if (list.empty()) {
        log().warning(SunSet ? "No skyboxesSunset assigned!" : "No skyboxes assigned!");
        return;
    }
    // The upper bound is excluded, so a list of four gives indices 0 to 3.
    const MaterialPtr& sky = list[static_cast<std::size_t>(random().range(0, static_cast<int>(list.size())))];
    if (!sky) return; // an empty slot in the list keeps the current sky
    RenderSettings& rs = renderer().settings();
    rs.skybox = sky;
    // The ambient light is worked out from the sky, so this must follow the assignment.
    rs.recomputeAmbient();
}

// The current caption is the clock's only state. At step 1, "1:31 PM" in the day row becomes "1:32
// PM"; text that matches no row is left alone. A row holds four entries and step + 1 is read, so
// step must not exceed 2.
void DayNight::advanceClock(std::size_t step) {
    Text* text = SceneOpenText.get();
    if (!text) return;
    for (const auto& row : kClock)
        if (text->text == row[step]) {
            text->setText(row[step + 1]);
            return;
        }
}

// The next tick is scheduled whether or not the caption moved. For a day start, 1:30 becomes 1:31
// at 3 s, 1:32 at 6 s and 1:33 at 9 s.
void DayNight::CounterTime() {
    advanceClock(0);
    callLater(&DayNight::CountUpOne, 3.0);
}

void DayNight::CountUpOne() {
    advanceClock(1);
    callLater(&DayNight::CountUpTwo, 3.0);
}

// This is the last entry of a row, so nothing more is scheduled.
void DayNight::CountUpTwo() { advanceClock(2); }

void DayNight::PlungeButtonEnable() { show(PlungeButton, true); }
