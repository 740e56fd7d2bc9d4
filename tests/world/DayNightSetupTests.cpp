// The controller's start: the stored time of day with its caption, clock and plunge button, the scene
// modes, the menu, the shadow level, the random sky, the sunset bloom step and the probe's cube maps.
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/ReflectionProbe.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Texture.h"
#include "platform/Volume.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a small JSON scene with a DayNight controller, runs its start for one frame and checks
// what it wrote to the caption, the sky, the probe, the bloom and the lights. The scene text is
// assembled per test from the menu flag, an optional volume and the sky lists, while the scene
// name and the stored settings choose the mode. Settings must be stored before the first frame,
// because the start reads them then; later frames serve to watch the clock and the plunge button.
std::string sceneJson(bool menu, bool withVolume, const std::string& skies) {
    std::string volume =
        withVolume
            ? R"J({"name": "Global Volume", "components": [{"type": "Volume", "fields": {"profile": "Grade"}}]},)J"
            : "";
    // The threshold override begins as false with value 0.7, so the sunset test can see the flag
    // flip while the value stays. The sun begins with hard shadows, a setting that none of the
    // shadow levels expects, so each level has to change it.
    return R"J({"assets": [
      {"name": "Grade", "type": "volumeProfile", "bloom": {"threshold": {"value": 0.7, "override": false}, "intensity": 0.3}},
      {"name": "SkyA", "type": "material", "shader": "Skybox", "floats": {"_Exposure": 1}},
      {"name": "SkyB", "type": "material", "shader": "Skybox", "floats": {"_Exposure": 1}}],
     "objects": [
      {"name": "Look", "components": [{"type": "RenderSettings"}]},)J" +
           volume + R"J(
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Text (Scene Intro)", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "PlungeView"},
      {"name": "PARTICALcontrol"},
      {"name": "Reflection Probe", "components": [{"type": "ReflectionProbe"}]},
      {"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Directional", "shadows": "Hard"}}]},
      {"name": "DAY NIGHT CONTROL...................................",
       "components": [{"type": "DayNight", "fields": {"Menu": )J" +
           (menu ? "true" : "false") + ", " + skies + R"J(}}]}]})J";
}

// Stores the time of day, loads the scene, fills in the cube maps and only then runs the first
// frame. The cube maps have to be set between load and frame, since the start hands one of them to
// the probe.
struct Start {
    test::GameWorld t;
    DayNight* dn = nullptr;
    plat::Text* caption = nullptr;
    std::shared_ptr<plat::Texture> day = plat::Texture::solid(plat::Color::white), sunset = day, night = day;

    explicit Start(const std::string& stored, const std::string& scene = "NorvessaSINK", bool menu = false,
                   bool withVolume = true,
                   const std::string& skies = R"("skyboxes": ["SkyA"], "skyboxSunset": ["SkyB"])") {
        if (!stored.empty()) t.world->settings().setString("TimeOfDay", stored);
        std::string err;
        EXPECT_TRUE(t.loadText(sceneJson(menu, withVolume, skies), &err, scene)) << err;
        dn = t.world->findComponent<DayNight>();
        caption = t.world->find("Text (Scene Intro)")->getComponent<plat::Text>();
        // Three separate textures are needed because the checks compare pointers; with one shared
        // texture any choice of cube map would pass.
        sunset = plat::Texture::solid(plat::Color::red);
        night = plat::Texture::solid(plat::Color::black);
        dn->dayCubemap = day, dn->sunsetCubemap = sunset, dn->nightCubemap = night;
        t.frames(1);
    }
    // Goes through the scene's objects by name and reads their own active flag. A name that is not
    // found also gives false, so a misspelt name would look like a hidden object.
    bool shown(const char* name) const {
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o->activeSelf();
        return false;
    }
    std::shared_ptr<plat::Texture> cube() const {
        return t.world->findComponent<plat::ReflectionProbe>()->customBakedTexture;
    }
};

// One stored value with the look, sunset flag and caption it must lead to. A row without a caption
// marks a value the controller does not recognise.
struct StoredCase {
    const char* stored;
    bool dayLook;
    bool sunset;
    const char* caption;
};

class StoredTimeOfDay : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredTimeOfDay, DecidesLookCaptionAndPlungeButton) {
    const StoredCase& c = GetParam();
    Start s(c.stored);
    EXPECT_EQ(s.dn->DN, c.dayLook);
    EXPECT_EQ(s.dn->SunSet, c.sunset);
    EXPECT_EQ(s.caption->text, c.caption);
    const bool known = std::string(c.caption).size() > 0;
    // A recognised time hides the button at the start; an unrecognised one leaves it shown.
    EXPECT_EQ(s.shown("PlungeView"), !known);
    EXPECT_EQ(s.cube(), c.dayLook ? (c.sunset ? s.sunset : s.day) : s.night);
    // 60 frames make a second here, so this is 21 s, one more than the night start's delay.
    // NightSet#3 goes from hidden to shown, while DaySet#2 and SunSet#1 stay hidden.
    s.t.frames(60 * 21);
    // Only the night start brings the plunge button back, 20 s later.
    EXPECT_EQ(s.shown("PlungeView"), !known || !c.dayLook);
}

// The lower-case "nightset#3" shows that the comparison is case-sensitive: it falls back to the
// plain day look without a caption, just as when nothing is stored.
INSTANTIATE_TEST_SUITE_P(Table, StoredTimeOfDay,
                         ::testing::Values(StoredCase{"DaySet#2", true, false, "14th April 1912, 1:30 PM"},
                                           StoredCase{"SunSet#1", true, true, "14th April 1912, 7:10 PM"},
                                           StoredCase{"NightSet#3", false, false, "15th April 1912, 01:45 AM"},
                                           StoredCase{"nightset#3", true, false, ""}, StoredCase{"", true, false, ""}));

TEST(DayNightStart, TheClockAdvancesThreeMinutesAtThreeSixAndNineSeconds) {
    Start s("NightSet#3");
    // The last text is repeated on purpose: 12 s after the start the clock must still read 01:48,
    // so it stops after three steps.
    const char* expected[] = {"15th April 1912, 01:46 AM", "15th April 1912, 01:47 AM", "15th April 1912, 01:48 AM",
                              "15th April 1912, 01:48 AM"};
    for (const char* text : expected) {
        // 180 frames are 3 s, one step of the clock.
        s.t.frames(180);
        EXPECT_EQ(s.caption->text, text);
    }
}

TEST(DayNightStart, SceneModesWriteTheirCaptionsAndTheClockLeavesThemAlone) {
    {
        // The stored value asks for day, so the night look below can only come from the scene.
        Start s("DaySet#2", "NorvessaICE1");
        EXPECT_TRUE(s.dn->ICEchallange);
        EXPECT_EQ(s.caption->text,
                  "<size=30>ICEBERG CHALLENGE</size> \n<size=20>Set best time out of Icefield!</size>");
        EXPECT_FALSE(s.dn->DN) << "the iceberg challenge always shows the night look";
        // 600 frames are 10 s, past the clock's last step at 9 s; a clock running here would have
        // overwritten the caption.
        s.t.frames(600);
        EXPECT_EQ(s.caption->text,
                  "<size=30>ICEBERG CHALLENGE</size> \n<size=20>Set best time out of Icefield!</size>");
    }
    {
        Start s("NightSet#3", "NorvessaICE2pack");
        EXPECT_TRUE(s.dn->DN && s.dn->SunSet) << "the ice field challenge always shows the sunset look";
        EXPECT_EQ(s.caption->text, "<size=30>ICE FIELD CHALLENGE</size> \n <size=20>Reach new highest level!</size>");
        // SkyA is in the plain list and SkyB in the sunset list, so this look takes its sky from
        // the plain list although SunSet is true.
        EXPECT_EQ(s.t.world->renderer().settings().skybox->name, "SkyA") << "drawn from the plain list";
    }
    {
        // The name begins like the iceberg challenge scene, yet the caption must be the Fenmarra
        // one.
        Start s("SunSet#1", "NorvessaICE1fenmarra2");
        EXPECT_TRUE(s.dn->FenmarraLevel);
        EXPECT_EQ(s.caption->text, "November 21, 1916");
        s.t.frames(600);
        EXPECT_EQ(s.caption->text, "November 21, 1916");
    }
}

TEST(DayNightStart, TheMenuOpensOnTheNightLookWhateverIsStored) {
    // Day is stored, so the night look comes from the menu flag.
    Start s("DaySet#2", "MenuMain", true);
    EXPECT_FALSE(s.dn->DN);
    EXPECT_TRUE(s.t.world->app().keepAwake());
}

TEST(DayNightStart, WithoutTheVolumeNoCaptionNoClockAndNoBloomStep) {
    Start s("SunSet#1", "NorvessaSINK", false, false);
    // An intro caption for the stored sunset would appear in the first frame, so an empty text
    // after it shows the step was left out.
    EXPECT_EQ(s.caption->text, "");
    EXPECT_EQ(s.dn->bloom, nullptr);
    EXPECT_TRUE(s.dn->DN && s.dn->SunSet) << "the rest of the start runs";
}

TEST(DayNightStart, TheSunsetTurnsTheBloomThresholdOverrideOn) {
    Start s("SunSet#1");
    ASSERT_NE(s.dn->bloom, nullptr);
    EXPECT_TRUE(s.dn->bloom->threshold.overrideState);
    EXPECT_FLOAT_EQ(s.dn->bloom->threshold.value, 0.7f) << "its value stays as the profile has it";
}

TEST(DayNightStart, SkyFromTheListOfTheLookAndWarningsForEmptyLists) {
    {
        Start s("SunSet#1");
        EXPECT_EQ(s.t.world->renderer().settings().skybox->name, "SkyB");
    }
    {
        Start s("DaySet#2", "NorvessaSINK", false, true, R"("skyboxes": [])");
        // The scene's RenderSettings name no sky, so it stays null when nothing can be drawn.
        EXPECT_EQ(s.t.world->renderer().settings().skybox, nullptr);
        EXPECT_EQ(s.t.lines("No skyboxes assigned!").size(), 1u);
    }
    {
        // The sunset list is left out altogether, which must give the same single warning as an
        // empty one.
        Start s("SunSet#1", "NorvessaSINK", false, true, R"("skyboxes": ["SkyA"])");
        EXPECT_EQ(s.t.lines("No skyboxesSunset assigned!").size(), 1u);
    }
    {
        // An empty slot drawn from the list keeps the current sky.
        Start s("DaySet#2", "NorvessaSINK", false, true, R"("skyboxes": [null])");
        EXPECT_EQ(s.t.world->renderer().settings().skybox, nullptr);
    }
}

// A stored shadow level with the global quality and the light mode it must produce.
struct ShadowCase {
    int level;
    plat::ShadowQuality quality;
    plat::LightShadows light;
};

class ShadowLevel : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowLevel, SetsTheQualityAndEveryActiveLight) {
    const ShadowCase& c = GetParam();
    // Built without the Start fixture, because level and quality must be in place before the scene
    // loads.
    test::GameWorld probe;
    std::string err;
    probe.world->settings().setInt("ShadowLevel#", c.level);
    // HardOnly differs from what levels 0 to 2 expect, so those have to write the quality. For
    // level 3 it is the expected result, while the light still changes from hard to none.
    probe.world->renderer().quality().shadows = plat::ShadowQuality::HardOnly;
    ASSERT_TRUE(probe.loadText(sceneJson(false, true, R"("skyboxes": ["SkyA"])"), &err, "NorvessaSINK")) << err;
    probe.frames(1);
    EXPECT_EQ(probe.world->renderer().quality().shadows, c.quality);
    EXPECT_EQ(probe.world->find("Sun")->getComponent<plat::Light>()->shadows, c.light);
}

INSTANTIATE_TEST_SUITE_P(Table, ShadowLevel,
                         ::testing::Values(ShadowCase{0, plat::ShadowQuality::Disable, plat::LightShadows::None},
                                           ShadowCase{1, plat::ShadowQuality::Disable, plat::LightShadows::None},
                                           ShadowCase{2, plat::ShadowQuality::All, plat::LightShadows::Soft},
                                           ShadowCase{3, plat::ShadowQuality::HardOnly, plat::LightShadows::None}));

} // namespace
