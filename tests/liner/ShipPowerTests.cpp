// Ship power: the sea contact, the power failure by day and by night, the iceberg flicker, the day and night
// switches, and the optional parts the switches skip.
#include "gameflow/SceneNames.h"
#include "liner/LightsPort.h"
#include "liner/ShipPower.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"
#include "world/RandomEnable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using plat::GameObject;
using plat::Material;
using plat::MeshRenderer;
using MaterialPtr = std::shared_ptr<Material>;

namespace {

constexpr double kFrame = 0.02;

// Every call makes a new material. The tests compare pointers, so two materials count as different
// even with equal contents.
MaterialPtr mat() { return std::make_shared<Material>(); }

// A ship with every part the power switches touch, each starting with materials of its own, so
// that a changed slot can be told from one left alone. A test can empty single fields of power
// afterwards to stand for a scene without that part.
struct Ship {
    test::GameWorld t;
    DayNight* dn = nullptr;
    MeshRenderer *front = nullptr, *lower = nullptr, *back = nullptr, *pipe = nullptr;
    // Index 0 to 3 stands for Funnal1 to Funnal4. The day and night switches and the power failure
    // change only indices 2 and 3; the iceberg flicker changes all four.
    MeshRenderer* funnel[4] = {};
    LightsPort* port[2] = {};
    GameObject* glows = nullptr;
    GameObject* sea = nullptr;
    ShipPower* power = nullptr;
    MaterialPtr hull = mat(), oldWindows = mat(), oldFunnel = mat();
    MaterialPtr off = mat(), on = mat(), flickA = mat(), flickB = mat(), funnelOff = mat(), funnelOn = mat();
    std::shared_ptr<plat::Sprite> lit = std::make_shared<plat::Sprite>(), dark = std::make_shared<plat::Sprite>();

    explicit Ship(bool night) {
        plat::World& w = *t.world;
        dn = &w.createObject(names::kDayNightControl).addComponent<DayNight>();
        dn->setEnabled(false); // only the day flag is wanted, not the controller's start
        dn->DN = !night;
        // Slot 0 is the hull and slot 1 the windows. The switches replace slot 1 and leave a list
        // without it alone.
        front = renderer("Front", {hull, oldWindows});
        // Starts with a single slot on purpose. After a switch it holds the same list as the
        // front, so its second slot can only have come from there.
        lower = renderer("FrontLower", {hull});
        back = renderer("Back", {hull, oldWindows});
        for (int i = 0; i < 4; ++i) funnel[i] = renderer("Funnel " + std::to_string(i + 1), {oldFunnel});
        pipe = renderer("Pipe", {oldFunnel});
        // The pipes are found by this tag, not through a field.
        pipe->gameObject().setTag("Pipes");
        for (int i = 0; i < 2; ++i) {
            GameObject& o = w.createObject("Port " + std::to_string(i + 1));
            o.setTag("LightsPort");
            // The ports begin dark, so a lit port later proves that the switch reached it.
            o.addComponent<plat::SpriteRenderer>().sprite = dark;
            port[i] = &o.addComponent<LightsPort>();
            port[i]->LightOn = lit;
            port[i]->LightOff = dark;
        }
        glows = &w.createObject("Long glows");
        w.createObject("ELECTRICS-SHORT").addComponent<RandomEnable>();
        sea = &w.createObject("Ocean");
        sea->setTag("OceanSurface");
        GameObject& marker = w.createObject(names::kSinkPowerOut);
        marker.addComponent<MeshRenderer>();
        power = &marker.addComponent<ShipPower>();
        power->FrontShip = front;
        power->FrontShipLower = lower;
        power->BackShip = back;
        power->Funnal1 = funnel[0];
        power->Funnal2 = funnel[1];
        power->Funnal3 = funnel[2];
        power->Funnal4 = funnel[3];
        power->LightsOFF = off;
        power->LightsON = on;
        power->LightsOffAndOn = {flickA, flickB};
        power->Funnaloff = funnelOff;
        power->Funnalon = funnelOn;
        power->LongGlows = glows;
        power->Soundlevel = 0.5f;
        // One long silent clip serves every sound. It outlasts the runs in these tests, so
        // voiceCount works as a running total of sounds started.
        auto clip = plat::AudioClip::silent(100.f);
        power->playsoundsparks = {clip};
        power->WoodSplit = {clip};
        power->playsound2 = {clip};
        // Lets the marker do its lookups, so each test begins with a ship that is set up and 0.02
        // s on the clock.
        t.frames(1, kFrame);
    }
    MeshRenderer* renderer(const std::string& name, std::vector<MaterialPtr> materials) {
        auto& r = t.world->createObject(name).addComponent<MeshRenderer>();
        r.materials = std::move(materials);
        return &r;
    }
    double now() const { return t.world->time().time(); }
    void runFor(double seconds) {
        const double end = now() + seconds;
        while (now() < end - 1e-9) t.frames(1, kFrame);
    }
    std::size_t voices() { return t.world->audio().voiceCount(); }
    // Compares the sprite itself, so it tells whether the port shows its lit picture, not whether
    // its object is active.
    bool portLit(int i) const { return port[i]->MainLight->sprite == lit; }
};

} // namespace

TEST(ShipPower, SetUpFindsPipesPortLightsAndHidesItsOwnMesh) {
    Ship s(false);
    ASSERT_EQ(s.power->PIPES.size(), 1u);
    EXPECT_EQ(s.power->PIPES[0].get(), &s.pipe->gameObject());
    EXPECT_EQ(s.power->portLights.size(), 2u);
    EXPECT_EQ(s.power->DayNight.get(), &s.dn->gameObject());
    EXPECT_NE(s.power->Electrics.get(), nullptr);
    EXPECT_FALSE(s.power->gameObject().getComponent<MeshRenderer>()->enabled());
}

TEST(ShipPower, SeaContactSchedulesThePowerOutOnce) {
    Ship s(false);
    auto touch = [&](GameObject& other) {
        plat::Contact c;
        c.object = &other;
        c.tag = other.tag();
        s.t.world->deliverContact(s.power->gameObject(), plat::ContactEvent::TriggerEnter, c);
    };
    // The glows carry no sea tag, so this contact must neither use up the marker nor schedule
    // anything.
    touch(*s.glows); // not the sea
    EXPECT_TRUE(s.power->Once);
    touch(*s.sea);
    EXPECT_FALSE(s.power->Once);
    EXPECT_TRUE(s.power->isCallPending("PowerOut"));
    EXPECT_EQ(s.voices(), 1u); // the marker meeting the sea
    // The scheduled call has run by now. A second contact must not schedule it again, and by day
    // the failure adds no sound, so the count stays at 1.
    s.runFor(7.05);
    EXPECT_FALSE(s.power->isCallPending("PowerOut"));
    touch(*s.sea);
    EXPECT_FALSE(s.power->isCallPending("PowerOut"));
    EXPECT_EQ(s.voices(), 1u);
}

TEST(ShipPower, PowerOutByDayStartsOnlyTheShorts) {
    Ship s(false);
    s.power->PowerOut();
    EXPECT_TRUE(s.power->isCallPending("ElectronicDelay"));
    // The call is still waiting after 0.95 s and gone after 2.05 s, which brackets its delay
    // without fixing it.
    s.runFor(0.95);
    EXPECT_TRUE(s.power->isCallPending("ElectronicDelay"));
    s.runFor(1.1);
    EXPECT_FALSE(s.power->isCallPending("ElectronicDelay"));
    // Brings the total to 8.05 s, longer than the whole night sequence, so a flicker or spark
    // started by mistake would show.
    s.runFor(6.0);
    EXPECT_EQ(s.front->materials[1], s.oldWindows);
    EXPECT_EQ(s.funnel[2]->materials[0], s.oldFunnel);
    EXPECT_TRUE(s.glows->activeSelf());
    EXPECT_EQ(s.voices(), 0u); // no sparks, no splinter
}

TEST(ShipPower, PowerOutAtNightFlickersIntoDarknessWithSparks) {
    Ship s(true);
    s.power->PowerOut();
    // Either flicker material may come first, so the test takes whichever was picked and checks
    // that the rear hull shows the same one.
    const MaterialPtr first = s.front->materials[1];
    EXPECT_TRUE(first == s.flickA || first == s.flickB);
    // The lower front takes over the whole list of the front, which is how it gains a second slot.
    EXPECT_EQ(s.lower->materials, s.front->materials);
    EXPECT_EQ(s.back->materials[1], first);
    EXPECT_EQ(s.voices(), 1u); // the first spark
    s.runFor(1.05);
    EXPECT_EQ(s.voices(), 2u);
    s.runFor(1.3); // the flicker lasts 2 s plus at most one blink
    EXPECT_EQ(s.front->materials[1], s.off);
    EXPECT_EQ(s.lower->materials[1], s.off);
    EXPECT_EQ(s.back->materials[1], s.off);
    EXPECT_EQ(s.funnel[0]->materials[0], s.oldFunnel); // the front funnels keep theirs
    EXPECT_EQ(s.funnel[2]->materials[0], s.funnelOff);
    EXPECT_EQ(s.funnel[3]->materials[0], s.funnelOff);
    EXPECT_EQ(s.pipe->materials[0], s.funnelOff);
    EXPECT_FALSE(s.glows->activeSelf());
    // The port lights follow later than the hull, so they get 0.6 s more before they are checked.
    s.runFor(0.6);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(s.port[i]->gameObject().activeSelf());
        EXPECT_FALSE(s.portLit(i));
    }
    // The total is now 5.15 s. The second spark came about 1 s in, so the splinter is due near 4.5
    // s and makes the third voice.
    s.runFor(2.2); // the splinter 3.5 s after the second spark
    EXPECT_EQ(s.voices(), 3u);
    EXPECT_FALSE(s.power->isCallPending("ElectronicDelay"));
}

TEST(ShipPower, NightPowerOutWithoutFlickerMaterialsLeavesTheLightsButNotTheSparks) {
    Ship s(true);
    // Without these materials the flicker does not run, and neither does the step to darkness at
    // its end. Sparks, splinter and shorts do not depend on it: by 5 s all three sounds have
    // started.
    s.power->LightsOffAndOn.clear();
    s.power->PowerOut();
    s.runFor(5.0);
    EXPECT_EQ(s.front->materials[1], s.oldWindows);
    EXPECT_EQ(s.funnel[3]->materials[0], s.oldFunnel);
    EXPECT_TRUE(s.glows->activeSelf());
    EXPECT_EQ(s.voices(), 3u);
    EXPECT_FALSE(s.power->isCallPending("ElectronicDelay"));
}

TEST(ShipPower, SplinterWithoutWoodClipsIsSkipped) {
    Ship s(true);
    s.power->WoodSplit.clear();
    s.power->ShipSplinter();
    EXPECT_TRUE(s.t.log.contains("no WoodSplit clip"));
    EXPECT_EQ(s.voices(), 0u);
}

TEST(ShipPower, ShortsWithoutTheirHolderAreSkipped) {
    Ship s(false);
    s.power->Electrics = nullptr;
    s.power->ElectronicDelay();
    EXPECT_TRUE(s.t.log.contains("\"ELECTRICS-SHORT\""));
}

TEST(ShipPower, IcebergFlickerByDayDoesNothing) {
    Ship s(false);
    s.power->PowerOutIce();
    // Well beyond the 2/3 s the flicker takes at night, so a late change would be caught too.
    s.runFor(2.0);
    EXPECT_EQ(s.front->materials[1], s.oldWindows);
    EXPECT_EQ(s.funnel[0]->materials[0], s.oldFunnel);
}

TEST(ShipPower, IcebergFlickerBlinksFunnelsByTheRearHullAndEndsLit) {
    for (bool rearHasWindows : {true, false}) {
        Ship s(true);
        // Cuts the rear hull down to one slot, leaving no windows to blink. That decides how the
        // funnels look at the end of a blink.
        if (!rearHasWindows) s.back->materials = {s.hull};
        // Switched off first, so that finding the glows active at the end proves the flicker
        // turned them on.
        s.glows->setActive(false);
        s.power->PowerOutIce();
        // Each blink ends with the funnels dark when the rear hull takes the blink too.
        const MaterialPtr blink = rearHasWindows ? s.funnelOff : s.funnelOn;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.funnel[i]->materials[0], blink) << rearHasWindows;
        EXPECT_EQ(s.pipe->materials[0], blink);
        EXPECT_FALSE(s.glows->activeSelf()); // port lights and glows wait for the end
        s.runFor(0.9);                       // 2/3 s plus one blink
        EXPECT_EQ(s.front->materials[1], s.on);
        // A rear hull without a window slot has nothing to check, so the expression falls back to
        // the expected value and passes.
        EXPECT_EQ(s.back->materials.size() > 1 ? s.back->materials[1] : s.on, s.on);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.funnel[i]->materials[0], s.funnelOn);
        EXPECT_EQ(s.pipe->materials[0], s.funnelOn);
        EXPECT_TRUE(s.glows->activeSelf());
        s.runFor(0.6);
        EXPECT_TRUE(s.portLit(0) && s.portLit(1));
    }
}

TEST(ShipPower, DayAndNightSwitches) {
    Ship s(true);
    s.power->PowerON();
    EXPECT_EQ(s.front->materials[1], s.on);
    EXPECT_EQ(s.back->materials[1], s.on);
    EXPECT_EQ(s.funnel[2]->materials[0], s.funnelOn);
    // The front funnels are not part of this switch, unlike in the iceberg flicker.
    EXPECT_EQ(s.funnel[0]->materials[0], s.oldFunnel);
    EXPECT_EQ(s.pipe->materials[0], s.funnelOn);
    EXPECT_TRUE(s.glows->activeSelf());
    s.runFor(0.6);
    EXPECT_TRUE(s.portLit(0) && s.portLit(1));

    // Follows PowerON on the same ship, so each check below sees a real change from lit to dark.
    s.power->PowerOff();
    EXPECT_EQ(s.front->materials[1], s.off);
    EXPECT_EQ(s.funnel[3]->materials[0], s.funnelOff);
    EXPECT_EQ(s.pipe->materials[0], s.funnelOff);
    EXPECT_FALSE(s.glows->activeSelf());
    s.runFor(0.6);
    EXPECT_FALSE(s.portLit(0) || s.portLit(1));
}

TEST(ShipPower, SwitchesSkipTheHullAndGlowsTheSceneLeftOut) {
    Ship s(true);
    s.power->FrontShip = nullptr;
    s.power->FrontShipLower = nullptr;
    s.power->LongGlows = nullptr;
    s.power->PowerOff();
    EXPECT_EQ(s.back->materials[1], s.off); // the rear hull is still switched
    EXPECT_EQ(s.funnel[2]->materials[0], s.funnelOff);
    s.runFor(0.6);
    EXPECT_FALSE(s.portLit(0));
    // Both flickers are started together and given 3 s, more than either needs. The rear windows
    // keep the dark material from PowerOff, though the iceberg flicker would otherwise end them
    // lit.
    s.power->PowerOut();
    s.power->PowerOutIce();
    s.runFor(3.0);
    EXPECT_EQ(s.back->materials[1], s.off); // the flickers touch the hull only through the front
}

TEST(ShipPower, SingleSlotListsAreNeverChanged) {
    Ship s(true);
    // With a single slot there is no index 1 to write to, so the lists must come through
    // untouched. The lower front is checked as well, since it takes its list from the front.
    s.front->materials = {s.hull};
    s.back->materials = {s.hull};
    s.power->PowerON();
    EXPECT_EQ(s.front->materials, std::vector<MaterialPtr>{s.hull});
    EXPECT_EQ(s.lower->materials, std::vector<MaterialPtr>{s.hull});
    EXPECT_EQ(s.back->materials, std::vector<MaterialPtr>{s.hull});
}

TEST(ShipPower, BlinkTimesOfZeroOrLessStillEndBothFlickers) {
    // Such a blink lasts one frame, so the flickers end about when their frames add up to their length.
    for (float blink : {0.f, -0.1f}) {
        SCOPED_TRACE(blink);
        Ship s(true);
        // If only the drawn blink times were added up, the sum would stay at zero or fall and the
        // flicker would never reach its length. Counting a frame per blink ends 2/3 s after about
        // 34 frames of 0.02 s, and 2 s after about 100.
        s.power->minBlinkTime = blink;
        s.power->maxBlinkTime = 0.f;
        s.power->PowerOutIce();
        s.runFor(0.8); // a third of 2 s, and a frame
        EXPECT_EQ(s.front->materials[1], s.on) << "the iceberg flicker ended lit";
        // Begins from the lit state the iceberg flicker left, glows included, so the dark result
        // below must come from this call.
        s.power->PowerOut();
        s.runFor(2.1);
        EXPECT_EQ(s.front->materials[1], s.off) << "the power failure ended dark";
        EXPECT_FALSE(s.glows->activeSelf());
    }
}
