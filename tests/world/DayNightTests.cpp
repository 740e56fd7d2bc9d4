// The look switch: the render settings by scene, day flag and sunset flag; objects and tints per look; the
// funnel sets; the split latch that leaves ship power and port lights alone; the port-light switch.
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/SceneNames.h"
#include "liner/LightsPort.h"
#include "liner/ShipPower.h"
#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using plat::Color;
using plat::GameObject;
using MaterialPtr = std::shared_ptr<plat::Material>;

namespace {

// Checks the look switch of DayNight by calling DAYNIGHT directly and reading the render settings,
// object flags, tints and materials afterwards. A call normally flips DN and then shows the look
// of the new value, so tests set DN to the opposite of the look they want; the two challenge modes
// force their look instead. The fixture wires the controller to a ship power component, a port
// light and an iceberg tracker, and the tests read the effect on those as well. Frames are run
// only where a change takes time, as with the port lights.
constexpr double kFrame = 0.02;

MaterialPtr mat() { return std::make_shared<plat::Material>(); }

// A world with the controller and the objects it switches. The controller component is disabled,
// so its start does not choose a scene mode or a look; tests set those flags themselves before
// calling it.
struct Looks {
    test::GameWorld t;
    DayNight* dn = nullptr;
    ShipPower* power = nullptr;
    plat::MeshRenderer* windows = nullptr;
    LightsPort* port = nullptr;
    IcebergMaterialDistanceFade* tracker = nullptr;
    MaterialPtr sky = mat(), lightsOn = mat(), lightsOff = mat(), oldWindows = mat();

    explicit Looks(const std::string& scene = "NorvessaSINK") {
        std::string err;
        // A scene name for the look; everything else is built below.
        EXPECT_TRUE(t.loadText(
            R"({"objects": [{"name": "RenderSettings", "components": [{"type": "RenderSettings"}]}]})", &err, scene))
            << err;
        plat::World& w = *t.world;
        w.renderer().settings().skybox = sky;
        // A known exposure to begin with; none of the looks in the table ends on 1, so an
        // unchanged sky would be noticed.
        sky->setFloat("_Exposure", 1.f);
        GameObject& hull = w.createObject("Front");
        windows = &hull.addComponent<plat::MeshRenderer>();
        // Slot 1 is the one ship power swaps between its on and off materials. It starts with a
        // third material, so tests can also tell that nothing touched it.
        windows->materials = {mat(), oldWindows};
        GameObject& portObj = w.createObject("Port");
        portObj.setTag("LightsPort");
        portObj.addComponent<plat::SpriteRenderer>();
        port = &portObj.addComponent<LightsPort>();
        port->LightOn = std::make_shared<plat::Sprite>();
        port->LightOff = std::make_shared<plat::Sprite>();
        GameObject& marker = w.createObject(names::kSinkPowerOut);
        power = &marker.addComponent<ShipPower>();
        power->FrontShip = windows;
        power->LightsON = lightsOn;
        power->LightsOFF = lightsOff;
        tracker = &w.createObject("TOUCH").addComponent<IcebergMaterialDistanceFade>();
        GameObject& holder = w.createObject(names::kDayNightControl);
        dn = &holder.addComponent<DayNight>();
        dn->setEnabled(false); // the look switch alone; the start is tested on its own
        dn->ShipPower = &marker;
        dn->ICEcolour = &tracker->gameObject();
        dn->portLights = {plat::Ref<GameObject>(&portObj)};
        for (const char* name : {"DAY", "NIGHT", "LongGlows", "ICElight", "BackLight", "FrontLight", "DAYclouds",
                                 "SUNSETclouds", "SunSetLight", "DayLight", "DayLight2", "BirdsFollower", "ICEHIDE",
                                 "ICEHIDE2", "PARTICALcontrol", "PLon", "PLoff"})
            object(name);
        dn->DAY = object("DAY");
        dn->NIGHT = object("NIGHT");
        dn->LongGlows = object("LongGlows");
        dn->ICElight = object("ICElight");
        dn->BackLight = object("BackLight");
        dn->FrontLight = object("FrontLight");
        dn->DAYclouds = object("DAYclouds");
        dn->SUNSETclouds = object("SUNSETclouds");
        dn->SunSetLight = object("SunSetLight");
        dn->DayLight = object("DayLight");
        dn->DayLight2 = object("DayLight2");
        dn->BirdsFollower = object("BirdsFollower");
        dn->ICEHIDE = object("ICEHIDE");
        dn->ICEHIDE2 = object("ICEHIDE2");
        dn->PARTICALcontrol = object("PARTICALcontrol");
        dn->PLon = object("PLon");
        dn->PLoff = object("PLoff");
        // The same object as the controller's LongGlows, so ship power and controller both act on
        // one set of glows.
        power->LongGlows = object("LongGlows");
        // One frame lets the other components start; tests later read port->MainLight, which the
        // fixture itself does not set.
        t.frames(1, kFrame);
    }
    // Finds or creates. It scans the scene's objects so that hidden ones are found as well;
    // otherwise shown() would get a fresh object in place of the hidden one. A misspelt name in a
    // test creates an object and raises no error.
    GameObject* object(const std::string& name) {
        for (GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o;
        return &t.world->createObject(name);
    }
    bool shown(const std::string& name) { return object(name)->activeSelf(); }
    plat::RenderSettings& rs() { return t.world->renderer().settings(); }
    float exposure() const { return sky->getFloat("_Exposure"); }
};

} // namespace

// One row: scene name and mode flags, DN before and after the call, and the resulting colours and
// sky exposure. The colours are written as HTML hex text, which keeps the table readable and
// avoids comparing floats.
struct LookCase {
    const char* label;
    const char* scene;
    bool iceChallenge, packChallenge, fenmarra;
    bool dnBefore, sunSet;
    bool dnAfter;
    const char* fog;
    const char* ambient;
    float exposure; // 0: a night variant
};

class DayNightLook : public ::testing::TestWithParam<LookCase> {};

// The mode flags are set by hand, because the disabled controller does not derive them from the
// scene name.
TEST_P(DayNightLook, RenderSettingsFollowSceneFlagAndSunset) {
    const auto& c = GetParam();
    Looks l(c.scene);
    l.dn->ICEchallange = c.iceChallenge;
    l.dn->ICEchallangePACK = c.packChallenge;
    l.dn->FenmarraLevel = c.fenmarra;
    l.dn->DN = c.dnBefore;
    l.dn->SunSet = c.sunSet;
    l.dn->DAYNIGHT();
    EXPECT_EQ(l.dn->DN, c.dnAfter);
    EXPECT_EQ(plat::toHtml(l.rs().fogColor), c.fog);
    EXPECT_EQ(plat::toHtml(l.rs().ambientLight), std::string(c.ambient));
    if (c.exposure > 0) {
        // Night exposure depends on the drawn variant: RanNight 3 gives 0.01, variants 1 and 2
        // give 0.015.
        EXPECT_FLOAT_EQ(l.exposure(), c.exposure);
    } else EXPECT_FLOAT_EQ(l.exposure(), l.dn->RanNight == 3 ? 0.01f : 0.015f);
    // The ice field challenge switches the sunset flag on by itself; in the other rows the call
    // leaves the flag as it was, even at night.
    EXPECT_EQ(l.dn->SunSet, c.sunSet || c.packChallenge);
}

// The challenge rows start with DN already at its final value, so a plain flip would fail them:
// the iceberg row stays false and the ice field row stays true. The last row sets both the ice
// field and the Fenmarra flag, and the Fenmarra colours win.
INSTANTIATE_TEST_SUITE_P(Table, DayNightLook,
                         ::testing::Values(LookCase{"plain_day", "NorvessaSINK", false, false, false, false, false,
                                                    true, "#6D7B84", "#837B7B", 0.29f},
                                           LookCase{"sunset", "NorvessaSINK", false, false, false, false, true, true,
                                                    "#A64A00", "#744244", 2.6f},
                                           LookCase{"night", "NorvessaSINK", false, false, false, true, false, false,
                                                    "#171F19", "#2C3943", 0.f},
                                           LookCase{"night_over_sunset", "NorvessaSINK", false, false, false, true,
                                                    true, false, "#171F19", "#2C3943", 0.f},
                                           LookCase{"ice_challenge_always_night", "NorvessaICE1", true, false, false,
                                                    false, false, false, "#171F19", "#2C3943", 0.f},
                                           LookCase{"ice_field_always_sunset", "NorvessaICE2pack", false, true, false,
                                                    true, false, true, "#EECCAA", "#744244", 0.81f},
                                           LookCase{"sister_liner_sunset", "NorvessaICE1fenmarra", false, false, true,
                                                    false, true, true, "#FFA54C", "#744244", 1.2f},
                                           LookCase{"sister_liner_in_ice_field", "NorvessaICE1fenmarra", false, true,
                                                    true, false, false, true, "#FFA54C", "#744244", 1.2f}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(DayNight, TwoCallsShowTheOppositeLookAndThenTheFirstAgain) {
    Looks l;
    l.dn->DN = false;
    l.dn->DAYNIGHT();
    EXPECT_TRUE(l.dn->DN);
    EXPECT_TRUE(l.shown("DAY"));
    l.dn->DAYNIGHT();
    EXPECT_FALSE(l.dn->DN);
    EXPECT_TRUE(l.shown("NIGHT"));
    EXPECT_FALSE(l.shown("DAY"));
    l.dn->DAYNIGHT();
    EXPECT_TRUE(l.dn->DN);
    EXPECT_TRUE(l.shown("DAY"));
}

TEST(DayNight, NightVariantsDrawAllThreeExposures) {
    Looks l;
    int low = 0, high = 0;
    for (int i = 0; i < 60; ++i) {
        // DN is set back to true each round, so every call flips to night and draws a new variant.
        l.dn->DN = true;
        l.dn->DAYNIGHT();
        ASSERT_GE(l.dn->RanNight, 1);
        ASSERT_LE(l.dn->RanNight, 3);
        (l.exposure() == 0.01f ? low : high) += 1;
    }
    EXPECT_GT(low, 5);
    // Two of the three variants share the brighter exposure, so an even draw gives about 40
    // against 20 in 60 rounds. The bounds are loose enough to leave room for chance.
    EXPECT_GT(high, low);
}

TEST(DayNight, ObjectsPerLook) {
    Looks l;
    // From false the first call flips to day and the second to night.
    l.dn->DN = false;
    l.dn->DAYNIGHT(); // plain day
    for (const char* on : {"DAY", "DAYclouds", "DayLight", "DayLight2", "BirdsFollower", "PARTICALcontrol"})
        EXPECT_TRUE(l.shown(on)) << on;
    for (const char* off :
         {"NIGHT", "LongGlows", "ICElight", "BackLight", "FrontLight", "SUNSETclouds", "SunSetLight", "ICEHIDE"})
        EXPECT_FALSE(l.shown(off)) << off;
    EXPECT_TRUE(l.tracker->DN);
    EXPECT_EQ(l.windows->materials[1], l.lightsOff); // powered off by day

    l.dn->DAYNIGHT(); // night, in the free sinking scene
    for (const char* on : {"NIGHT", "LongGlows", "ICElight", "BackLight", "FrontLight", "ICEHIDE2"})
        EXPECT_TRUE(l.shown(on)) << on;
    for (const char* off : {"DAY", "BirdsFollower", "PARTICALcontrol", "ICEHIDE"}) EXPECT_FALSE(l.shown(off)) << off;
    EXPECT_FALSE(l.tracker->DN);
    EXPECT_EQ(l.windows->materials[1], l.lightsOn);
}

TEST(DayNight, NightShowsTheIceGroupOutsideTheFreeSinking) {
    Looks l("NorvessaICE1fenmarra");
    // Both groups are hidden first, so ICEHIDE can only be shown by the call, and ICEHIDE2 staying
    // hidden shows the call left it alone.
    l.object("ICEHIDE")->setActive(false);
    l.object("ICEHIDE2")->setActive(false);
    l.dn->DN = true;
    l.dn->DAYNIGHT();
    EXPECT_TRUE(l.shown("ICEHIDE"));
    EXPECT_FALSE(l.shown("ICEHIDE2"));
}

TEST(DayNight, TintsPerLookInTableOrder) {
    // A pointer to the controller's material field with its expected tint for each look, so that
    // one loop can both fill the fields and check them.
    struct Row {
        MaterialPtr DayNight::*field;
        Color day, sunset, night;
    };
    const Color one{1, 1, 1, 1}, dusk{0.64f, 0.52f, 0.52f, 1};
    const Row rows[] = {
        {&DayNight::CloudsSprite, one, one, {0.1f, 0.1f, 0.1f, 0.8f}},
        {&DayNight::OceanWave, one, dusk, {0.43f, 0.43f, 0.47f, 1}},
        {&DayNight::DeckUnlit, one, dusk, {0.431f, 0.455f, 0.471f, 1}},
        {&DayNight::Smoke1chimnie, one, one, {0.4f, 0.4f, 0.4f, 1}},
        {&DayNight::WakeNight, one, one, {0.455f, 0.522f, 0.549f, 1}},
        {&DayNight::SplashGen, {1, 1, 1, 0.3f}, {1, 1, 1, 0.3f}, {1, 1, 1, 0.1f}},
        {&DayNight::SpriteDayNight, {0.612f, 0.612f, 0.612f, 1}, {0.612f, 0.612f, 0.612f, 1}, {0.38f, 0.38f, 0.38f, 1}},
        {&DayNight::ICE, {0.9f, 0.9f, 0.9f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.655f, 0.698f, 0.686f, 1}},
        {&DayNight::CloudsSpriteShaddows, {0, 0, 0, 0.5f}, {0, 0, 0, 0.5f}, {0, 0, 0, 0.2f}},
    };
    for (int look = 0; look < 3; ++look) {
        // A fresh fixture for each look, so no tint carries over from the one before.
        Looks l;
        for (const Row& r : rows) l.dn->*r.field = mat();
        l.dn->MANDAYmat = mat();
        // Mid grey to begin with: day and sunset must turn it white, while night must leave it as
        // it is.
        l.dn->MANDAYmat->setColor(Color{0.5f, 0.5f, 0.5f, 1});
        l.dn->SunSet = look == 1;
        // DN is the value before the flip. Look 2 starts from true and ends at night; looks 0 and
        // 1 start from false and end in daylight.
        l.dn->DN = look == 2;
        l.dn->DAYNIGHT();
        for (const Row& r : rows) {
            const Color want = look == 0 ? r.day : look == 1 ? r.sunset : r.night;
            EXPECT_EQ((l.dn->*r.field)->color(), want) << "look " << look;
        }
        EXPECT_EQ(l.dn->MANDAYmat->color(), look == 2 ? Color(0.5f, 0.5f, 0.5f, 1) : Color(1, 1, 1, 1));
        EXPECT_EQ(l.dn->ManDayNight, look == 2 ? l.dn->MANNIGHTmat : l.dn->MANDAYmat);
    }
}

TEST(DayNight, DeckTintAtNightComesAfterTheIceTint) {
    Looks l;
    // One material in both fields keeps only the last tint written. The deck's night colour
    // remaining, and not the ice's 0.655, 0.698, 0.686, fixes the order of the two writes.
    MaterialPtr shared = mat();
    l.dn->ICE = shared;
    l.dn->DeckUnlit = shared;
    l.dn->DN = true;
    l.dn->DAYNIGHT();
    EXPECT_EQ(shared->color(), Color(0.431f, 0.455f, 0.471f, 1));
}

TEST(DayNight, WaterWakeAndWashMaterialsPerLook) {
    Looks l;
    auto& water = l.object("Water")->addComponent<plat::MeshRenderer>();
    water.materials = {mat()};
    l.dn->WaterPlainRend = &water;
    l.dn->WPDAYmat = mat();
    l.dn->WPSUNSETmat = mat();
    l.dn->WPNIGHTmat = mat();
    auto& wake = l.object("Wake")->addComponent<plat::MeshRenderer>();
    l.dn->WakeMain = &wake.gameObject();
    l.dn->WakeDay = mat();
    l.dn->WakeSunSet = mat();
    l.dn->WakeNight = mat();
    GameObject* wash = l.object("Wash");
    // The controller is given no reference to this object; the tag is its only link.
    wash->setTag("WASH");
    auto& washMesh = wash->addComponent<plat::SkinnedMeshRenderer>();
    l.dn->WASHday = mat();
    l.dn->WASHnight = mat();

    // The three calls run through sunset, night and day. SunSet is cleared while night is shown,
    // so the third call lands on the plain day.
    l.dn->SunSet = true;
    l.dn->DAYNIGHT();
    EXPECT_EQ(water.sharedMaterial(), l.dn->WPSUNSETmat);
    EXPECT_EQ(wake.sharedMaterial(), l.dn->WakeSunSet);
    // Wash has no sunset material of its own; the sunset look uses the day one.
    EXPECT_EQ(washMesh.sharedMaterial(), l.dn->WASHday);
    l.dn->DAYNIGHT();
    EXPECT_EQ(water.sharedMaterial(), l.dn->WPNIGHTmat);
    EXPECT_EQ(wake.sharedMaterial(), l.dn->WakeNight);
    EXPECT_EQ(washMesh.sharedMaterial(), l.dn->WASHnight);
    l.dn->SunSet = false;
    l.dn->DAYNIGHT();
    EXPECT_EQ(water.sharedMaterial(), l.dn->WPDAYmat);
    EXPECT_EQ(wake.sharedMaterial(), l.dn->WakeDay);
}

TEST(DayNight, FunnelSetsAndTheLateCheck) {
    Looks l;
    // Adds a renderer that already holds one material, so there is a slot for the funnel material
    // to replace.
    auto renderer = [&](const std::string& name) {
        auto& r = l.object(name)->addComponent<plat::MeshRenderer>();
        r.materials = {mat()};
        return &r;
    };
    plat::MeshRenderer* funnel = renderer("Funnel");
    plat::MeshRenderer* pipe = renderer("Pipe");
    GameObject* bit = l.object("Chimney bit");
    auto& skinned = bit->addComponent<plat::SkinnedMeshRenderer>();
    l.dn->PIPES = {plat::Ref<GameObject>(&pipe->gameObject())};
    l.dn->ChimneBits = {plat::Ref<GameObject>(bit)};
    l.dn->FunnelDay = mat();
    l.dn->FunnelNight = mat();
    l.dn->FunnelDayFQ = mat();
    l.dn->FunnelNightFQ = mat();

    l.dn->DAYNIGHT(); // day, but the liner's own set needs Funnel1
    EXPECT_NE(funnel->sharedMaterial(), l.dn->FunnelDay);
    // With Funnel1 set, the next call applies the liner's set to the funnel, the pipes and the
    // chimney bits.
    l.dn->Funnel1 = &funnel->gameObject();
    l.dn->DAYNIGHT(); // night
    EXPECT_EQ(funnel->sharedMaterial(), l.dn->FunnelNight);
    EXPECT_EQ(pipe->sharedMaterial(), l.dn->FunnelNight);
    EXPECT_EQ(skinned.sharedMaterial(), l.dn->FunnelNight);
    // Written directly, without DAYNIGHT, so the materials still show night. The funnel changing
    // to day then proves that the late check reads DN, and the pipe keeping its night material
    // proves the pipes are left out.
    l.dn->DN = true; // as if the day look were shown: the late check re-applies it without the pipes
    l.dn->LateSmokeStackCheck();
    EXPECT_EQ(funnel->sharedMaterial(), l.dn->FunnelDay);
    EXPECT_EQ(pipe->sharedMaterial(), l.dn->FunnelNight);

    // In the Fenmarra level the FQ materials are used and Funnel2 takes the place of Funnel1. DN
    // is still true, so the day one is expected, and this time the pipe gets it too.
    l.dn->FenmarraLevel = true;
    l.dn->Funnel1 = nullptr;
    l.dn->Funnel2 = &funnel->gameObject();
    l.dn->LateSmokeStackCheck();
    EXPECT_EQ(funnel->sharedMaterial(), l.dn->FunnelDayFQ);
    EXPECT_EQ(pipe->sharedMaterial(), l.dn->FunnelDayFQ);
}

TEST(DayNight, SplitLeavesShipPowerGlowsAndPortLightsAlone) {
    Looks l;
    l.dn->Split = true;
    // Hidden beforehand because the night look would otherwise show the glows; they must stay
    // hidden once the ship is split.
    l.object("LongGlows")->setActive(false);
    l.dn->DN = true;
    l.dn->DAYNIGHT(); // night
    EXPECT_EQ(l.windows->materials[1], l.oldWindows);
    EXPECT_FALSE(l.shown("LongGlows"));
    EXPECT_TRUE(l.shown("NIGHT")); // the rest of the look still changes
    l.dn->DAYNIGHT();              // day
    EXPECT_EQ(l.windows->materials[1], l.oldWindows);

    // PLights still flips after the split, but the PLon object must keep whatever state it had.
    const bool plon = l.shown("PLon");
    l.dn->PortLightsONoFF();
    EXPECT_TRUE(l.dn->PLights);
    EXPECT_EQ(l.shown("PLon"), plon);
    l.dn->PortLightsFlikker();
    // 30 frames of 0.02 s are 0.6 s, the same wait after which an unsplit ship's port light has
    // its new sprite. An empty sprite here therefore means the change was withheld, not late.
    for (int i = 0; i < 30; ++i) l.t.frames(1, kFrame);
    EXPECT_EQ(l.port->MainLight->sprite, nullptr); // never applied
}

TEST(DayNight, PortLightSwitchAlternates) {
    Looks l;
    l.dn->PortLightsONoFF(); // first call: on
    EXPECT_TRUE(l.dn->PLights);
    EXPECT_TRUE(l.shown("PLon"));
    EXPECT_FALSE(l.shown("PLoff"));
    // The sprite is read only after 0.6 s, since the port light does not have to follow within the
    // same call.
    for (int i = 0; i < 30; ++i) l.t.frames(1, kFrame);
    EXPECT_EQ(l.port->MainLight->sprite, l.port->LightOn);
    l.dn->PortLightsONoFF();
    EXPECT_FALSE(l.dn->PLights);
    EXPECT_FALSE(l.shown("PLon"));
    EXPECT_TRUE(l.shown("PLoff"));
    for (int i = 0; i < 30; ++i) l.t.frames(1, kFrame);
    EXPECT_EQ(l.port->MainLight->sprite, l.port->LightOff);
    // The light is off at this point, and the flicker must end on the lit sprite.
    l.dn->PortLightsFlikker();
    for (int i = 0; i < 30; ++i) l.t.frames(1, kFrame);
    EXPECT_EQ(l.port->MainLight->sprite, l.port->LightOn);
}

TEST(DayNight, NoShipPowerHolderShowsEveryLook) {
    Looks l;
    l.dn->ShipPower = nullptr;
    l.dn->ICEcolour = nullptr;
    // Two calls, so both a day and a night look run without the ship power holder and the iceberg
    // tracker. The window slot must keep its first material, as nothing is left to swap it.
    l.dn->DAYNIGHT();
    l.dn->DAYNIGHT();
    EXPECT_EQ(l.windows->materials[1], l.oldWindows);
}
