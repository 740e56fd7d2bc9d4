// Port lights: set-up values, the flicker's first blink and end states, overlapping flickers, inactive lights,
// the lens flare and the blob-shadow switch.
#include "gameflow/SceneNames.h"
#include "liner/LightsPort.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "volcano/LensFlare.h"
#include "world/DayNight.h"
#include "world/DynamicShaddow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using plat::GameObject;

namespace {

// The tests put one port light into an otherwise nearly empty world, start flickers or set its
// state directly, and read back the sprite, glow, flare and shadow switch. Port builds the light
// with its parts, and runFor moves time on in 0.02 s frames until a flicker must be over. Which
// state a flicker ends in comes from a flag on the light, shared by the flickers running on it.
constexpr double kFrame = 0.02;

// The sprites lit and dark are both empty; they are told apart by which object they are, not by
// what they show. The renderer, flare and glow are in place before the first frame, so the light
// can find them in its set-up.
struct Port {
    test::GameWorld t;
    GameObject* obj = nullptr;
    GameObject* glow = nullptr;
    LightsPort* light = nullptr;
    DynamicShaddow* shadows = nullptr;
    LensFlare* flare = nullptr;
    std::shared_ptr<plat::Sprite> lit = std::make_shared<plat::Sprite>(), dark = std::make_shared<plat::Sprite>();

    /// `dayNight`: 0 no controller, 1 day look, 2 night look.
    explicit Port(int dayNight = 2) {
        plat::World& w = *t.world;
        if (dayNight) {
            // Only the day flag is wanted here, not the controller's own start.
            auto& dn = w.createObject(names::kDayNightControl).addComponent<DayNight>();
            dn.setEnabled(false);
            dn.DN = dayNight == 1;
        }
        GameObject& shadowHolder = w.createObject("Shadows");
        shadows = &shadowHolder.addComponent<DynamicShaddow>();
        obj = &w.createObject("Port light");
        obj->addComponent<plat::SpriteRenderer>();
        flare = &obj->addComponent<LensFlare>();
        glow = &w.createObject("Glow", &obj->transform());
        glow->addComponent<plat::SpriteRenderer>();
        light = &obj->addComponent<LightsPort>();
        light->LightOn = lit;
        light->LightOff = dark;
        light->DynamicShadows = &shadowHolder;
        t.frames(1, kFrame);
    }
    // Compares the pointers, so it holds only while the renderer shows the very sprite given as
    // LightOn.
    bool isLit() const { return light->MainLight->sprite == lit; }
    void runFor(double seconds) {
        const double end = t.world->time().time() + seconds;
        while (t.world->time().time() < end - 1e-9) t.frames(1, kFrame);
    }
};

} // namespace

TEST(LightsPort, SetUpTakesItsPartsAndRedrawsItsTimes) {
    Port p;
    EXPECT_EQ(p.light->MainLight.get(), p.obj->getComponent<plat::SpriteRenderer>());
    EXPECT_EQ(p.light->LightGlows.get(), p.glow);
    EXPECT_EQ(p.light->Flares.get(), p.flare);
    EXPECT_GE(p.light->flickerDuration, 0.1f);
    EXPECT_LE(p.light->flickerDuration, 0.3f);
    EXPECT_FLOAT_EQ(p.light->minGap, 0.05f);
    EXPECT_FLOAT_EQ(p.light->maxGap, 0.2f);
    EXPECT_NE(p.light->DAYnight.get(), nullptr);
}

// Built without Port, whose flare is already on when the first frame runs; here it must be off
// before the light looks for it.
TEST(LightsPort, ASwitchedOffFlareIsNotTaken) {
    test::GameWorld t;
    GameObject& o = t.world->createObject("Port light");
    o.addComponent<plat::SpriteRenderer>();
    o.addComponent<LensFlare>().setEnabled(false);
    auto& light = o.addComponent<LightsPort>();
    t.frames(1, kFrame);
    EXPECT_EQ(light.Flares.get(), nullptr);
}

TEST(LightsPort, FirstBlinkIsLitEvenWhenTheFlickerEndsDark) {
    Port p;
    p.light->StartFlickerOFF();
    EXPECT_TRUE(p.isLit());
    EXPECT_TRUE(p.glow->activeSelf());
    EXPECT_TRUE(p.flare->enabled());
    // A flicker lasts at most 0.3 s, and a last gap of up to 0.2 s may run past that, so after
    // 0.55 s it has ended whatever the draw.
    p.runFor(0.55);
    EXPECT_FALSE(p.isLit());
    EXPECT_FALSE(p.glow->activeSelf());
    EXPECT_FALSE(p.flare->enabled());
}

// Each case gets a fresh light, first set to the opposite of the expected end state, so a start
// that did nothing would fail.
TEST(LightsPort, EachStartEndsInItsState) {
    struct Case {
        const char* label;
        void (LightsPort::*start)();
        bool endsLit;
    };
    for (Case c : {Case{"off", &LightsPort::StartFlickerOFF, false}, Case{"on", &LightsPort::StartFlickerON, true},
                   Case{"ice", &LightsPort::StartFlickerIce, true}, Case{"flicker_on", &LightsPort::FlickerOn, true},
                   Case{"flicker_off", &LightsPort::FlickerOFF, false}}) {
        Port p;
        p.light->ApplyState(!c.endsLit);
        (p.light->*c.start)();
        p.runFor(0.55);
        EXPECT_EQ(p.isLit(), c.endsLit) << c.label;
    }
}

// The end state is read when a flicker ends, not when it starts, so the later call decides for
// both. The second flicker starts at 0.1 s and is over by about 0.6 s; the check comes at 0.75 s.
TEST(LightsPort, OnAfterOffMakesBothRunningFlickersEndLit) {
    Port p;
    p.light->flickerDuration = 0.3f;
    p.light->StartFlickerOFF();
    p.runFor(0.1);
    p.light->StartFlickerON();
    p.runFor(0.25); // the first flicker ends here, reading the flag the second one set
    p.runFor(0.4);
    EXPECT_TRUE(p.isLit());
    EXPECT_TRUE(p.light->reverseFinalState);
}

// A start on an inactive light must be dropped, not kept for later: once active again, the light
// is still dark after 0.6 s, longer than any flicker takes.
TEST(LightsPort, AnInactiveLightIgnoresEveryStart) {
    Port p;
    p.light->ApplyState(false);
    p.obj->setActive(false);
    p.light->StartFlickerON();
    p.light->StartFlickerIce();
    p.light->StartFlickerOFF();
    p.obj->setActive(true);
    p.runFor(0.6);
    EXPECT_FALSE(p.isLit());
}

// ApplyState sets the switch at once, so no frame is run. Daylight turns the shadows off even for
// a lit light, while a missing controller counts as night.
TEST(LightsPort, BlobShadowsOnlyForALitLightAtNightOrWithoutController) {
    struct Case {
        int dayNight;
        bool lit;
        bool shadows;
    };
    for (Case c : {Case{2, true, true}, Case{2, false, false}, Case{1, true, false}, Case{0, true, true},
                   Case{0, false, false}}) {
        Port p(c.dayNight);
        p.light->ApplyState(c.lit);
        EXPECT_EQ(p.shadows->shadowsEnabled, c.shadows) << c.dayNight << c.lit;
    }
}
