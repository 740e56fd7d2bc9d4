// The small readers of the day flag: the funnel piece (with the split marker), the wash mesh and the
// ship-wave colour.
#include "gameflow/SceneNames.h"
#include "liner/SINKsplit.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/ChangeMaterial.h"
#include "world/CheckDNight.h"
#include "world/CheckDNightmat.h"
#include "world/DayNight.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using plat::GameObject;
using MaterialPtr = std::shared_ptr<plat::Material>;

namespace {

MaterialPtr mat() { return std::make_shared<plat::Material>(); }

// A scene with one funnel piece, built switched off so that a test can still alter it before
// CheckDNight makes its choice. Both renderers start with the same old material; finding it there
// afterwards means that the piece was left alone.
struct Funnel {
    test::GameWorld t;
    CheckDNight* check = nullptr;
    plat::MeshRenderer* bit1 = nullptr;
    plat::SkinnedMeshRenderer* bit2 = nullptr;
    MaterialPtr old = mat();

    /// `marker`: 0 none, 1 whole hull, 2 split hull.
    Funnel(bool controller, bool day, int marker, const std::string& scene = "NorvessaSINK") {
        std::string err;
        // The scene has no objects of its own. Its name matters, since CheckDNight chooses between
        // the usual and the FQ materials by it.
        EXPECT_TRUE(t.loadText(R"({"objects": []})", &err, scene)) << err;
        plat::World& w = *t.world;
        if (controller) {
            auto& dn = w.createObject(names::kDayNightControl).addComponent<DayNight>();
            dn.setEnabled(false); // only the day flag is wanted, not the controller's start
            dn.DN = day;
        }
        if (marker) {
            auto& s = w.createObject(names::kSinkShipSplit).addComponent<SINKsplit>();
            // Marker 1 gives Split = false and marker 2 gives Split = true; with 0 no marker
            // object exists at all, which is a separate case from a whole hull.
            s.Split = marker == 2;
        }
        GameObject& piece = w.createObject("Funnel piece");
        // Must come before the components are added: on an active object CheckDNight could run
        // while its renderers and materials are still unset.
        piece.setActive(false);
        bit1 = &piece.addComponent<plat::MeshRenderer>();
        bit1->materials = {old};
        bit2 = &piece.addComponent<plat::SkinnedMeshRenderer>();
        bit2->materials = {old};
        check = &piece.addComponent<CheckDNight>();
        check->Funnalbit1 = bit1;
        check->Funnalbit2 = bit2;
        check->FunnelDay = mat();
        check->FunnelNight = mat();
        check->FunnelDayFQ = mat();
        check->FunnelNightFQ = mat();
    }
    // Activation alone triggers the choice, so the tests read the materials straight afterwards
    // without running a frame.
    void switchOn() { check->gameObject().setActive(true); }
};

} // namespace

TEST(CheckDNight, PicksTheFunnelMaterialEachTimeItIsSwitchedOn) {
    struct Case {
        const char* label;
        bool controller, day;
        int marker;
        const char* want; // "day", "night" or "old"
    };
    // By day no marker is needed. By night the marker decides: a whole hull takes the night
    // material, a split one the day material, and without a marker nothing changes. Without a
    // controller the old material stays, even with a marker present.
    for (Case c : {Case{"day", true, true, 0, "day"}, Case{"night_no_marker", true, false, 0, "old"},
                   Case{"night_whole", true, false, 1, "night"}, Case{"night_split", true, false, 2, "day"},
                   Case{"no_controller", false, true, 1, "old"}}) {
        Funnel f(c.controller, c.day, c.marker);
        f.switchOn();
        const std::string want = c.want;
        // Each mat() call makes a separate object and the pointers are compared, so a match proves
        // that this very material was assigned.
        MaterialPtr expected = want == "day" ? f.check->FunnelDay : want == "night" ? f.check->FunnelNight : f.old;
        EXPECT_EQ(f.bit1->sharedMaterial(), expected) << c.label;
        EXPECT_EQ(f.bit2->sharedMaterial(), expected) << c.label;
    }
}

TEST(CheckDNight, SisterLinerSceneTakesTheSisterSet) {
    Funnel f(true, false, 1, "NorvessaICE1fenmarra");
    f.switchOn();
    EXPECT_TRUE(f.check->FenmarraLevel);
    EXPECT_EQ(f.bit1->sharedMaterial(), f.check->FunnelNightFQ);
    auto* dn = f.t.world->find(names::kDayNightControl)->getComponent<DayNight>();
    dn->DN = true;
    // A changed day flag is picked up at the next activation, so the piece has to go off and on
    // again to move from FunnelNightFQ to FunnelDayFQ.
    f.check->gameObject().setActive(false);
    f.switchOn();
    EXPECT_EQ(f.bit2->sharedMaterial(), f.check->FunnelDayFQ);
}

TEST(CheckDNightmat, WashTakesTheMaterialOfTheLookOnce) {
    for (bool day : {true, false}) {
        test::GameWorld t;
        auto& dn = t.world->createObject(names::kDayNightControl).addComponent<DayNight>();
        dn.setEnabled(false);
        dn.DN = day;
        GameObject& o = t.world->createObject("Wash");
        auto& wash = o.addComponent<plat::SkinnedMeshRenderer>();
        // This object is active from the start, unlike the funnel piece. The fields can still be
        // filled in after the component is added because the choice is made in the frame that
        // follows.
        auto& c = o.addComponent<CheckDNightmat>();
        c.WashMain = &wash;
        c.WASHday = mat();
        c.WASHnight = mat();
        t.frames(1);
        EXPECT_EQ(wash.sharedMaterial(), day ? c.WASHday : c.WASHnight);
        EXPECT_NE(c.DAYNIGHT.get(), nullptr);
    }
}

TEST(CheckDNightmat, WithoutControllerTheWashIsLeftAlone) {
    test::GameWorld t;
    GameObject& o = t.world->createObject("Wash");
    auto& wash = o.addComponent<plat::SkinnedMeshRenderer>();
    auto& c = o.addComponent<CheckDNightmat>();
    c.WashMain = &wash;
    c.WASHday = mat();
    t.frames(1);
    // The wash began without a material and WASHday is set, so null here means that nothing was
    // assigned.
    EXPECT_EQ(wash.sharedMaterial(), nullptr);
}

TEST(ChangeMaterial, ColoursTheShipWavesGreen) {
    test::GameWorld t;
    auto& c = t.world->createObject("Waves").addComponent<ChangeMaterial>();
    c.ShipWaves = mat();
    t.frames(1);
    // Red is passed as the fallback colour, so the check cannot succeed unless green was really
    // stored under this name.
    EXPECT_EQ(c.ShipWaves->getColor("_BaseMap", plat::Color::red), plat::Color(0, 1, 0, 1));
}
