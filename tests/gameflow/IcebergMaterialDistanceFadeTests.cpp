// The race and voyage tracker: finishes by distance, sea-object culling and the iceberg look by distance.
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/MenuNorvessa.h"
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Rigidbody.h"
#include "platform/Settings.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <limits>

using plat::GameObject;

namespace {

/// A tracker at the origin, a ship it tracks, the ocean marker, and a scene name of choice.
struct Race {
    test::GameWorld t;
    GameObject* ship = nullptr;
    IcebergMaterialDistanceFade* tracker = nullptr;
    // The difficulty is stored before the scene loads, so the tracker can read it at any point of
    // its start-up. MaxDistance is 5 here, which lets a test finish a race by moving the ship a
    // few units.
    explicit Race(const std::string& scene, const std::string& difficulty = "EASY#EASY") {
        t.world->settings().setString(std::string(keys::Difficulty), difficulty);
        std::string err;
        // The raw string needs its own delimiter because the canvas name ends in a parenthesis
        // followed by a quote, which would close a plain raw string early.
        const bool loaded = t.loadText(R"json({"objects": [
            {"name": "Ship", "id": "ship"},
            {"name": "OceanCollider", "position": [0, -0.05, 0]},
            {"name": "CANVAS.................... (SCORE)"},
            {"name": "TOUCH", "components": [{"type": "IcebergMaterialDistanceFade",
              "fields": {"referenceTransform": "ship", "MaxDistance": 5}}]}]})json",
                                       &err, scene);
        EXPECT_TRUE(loaded) << err;
        ship = t.world->find("Ship");
        tracker = t.world->findComponent<IcebergMaterialDistanceFade>();
    }
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
    plat::SettingsStore& store() { return t.world->settings(); }
};

} // namespace

// The ship passes the distance after one second, but the race ends only at the tracker's check at
// 10 s. The clock is at 9.9 s before the first look at Once and at 10.1 s before the second, so
// the two checks bracket that moment.
TEST(IcebergMaterialDistanceFade, FinishesEachRaceOnceItsDistanceIsPassed) {
    struct Case {
        const char* scene;
        const char* difficulty;
        const char* storedKey; // nullptr: a voyage, nothing stored
    } cases[] = {{"NorvessaICE1", "EASY#EASY", "FastesttimeV2_EASY"},
                 {"NorvessaICE1", "HARD#HARD", "FastesttimeV2_HARD"},
                 {"NorvessaICE1fenmarra", "HARD#HARD", "FastesttimeV2mine_HARD"},
                 {"NorvessaICE1fenmarra2", "EASY#EASY", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Race r(c.scene, c.difficulty);
        r.seconds(1);
        r.ship->transform().setPosition({0.f, 0.f, 5.5f});
        r.seconds(8.9); // the first check comes 10 s after the first frame
        EXPECT_TRUE(r.tracker->Once);
        r.seconds(0.2);
        EXPECT_FALSE(r.tracker->Once);
        // The height difference counts too: the square root of 5.5 squared plus 0.05 squared is
        // about 5.50023.
        EXPECT_NEAR(r.tracker->distance, 5.50023f, 1e-4f); // from the ocean marker 0.05 below the start
        GameObject* canvas = r.t.world->find("CANVAS.................... (SCORE)");
        if (c.storedKey) {
            // The recorded time is that of the check, about 10 s, not the 1 s at which the ship
            // was moved.
            EXPECT_NEAR(r.store().getFloat(c.storedKey), 10.f, 0.05f);
            EXPECT_EQ(r.store().getInt(std::string(keys::RunCompleted)), 1);
            EXPECT_TRUE(canvas && canvas->activeSelf());
            EXPECT_FLOAT_EQ(r.t.world->time().timeScale(), 0.01f);
            // One game second at 0.01 is 6000 frames of 1/60 s. About six have already run since
            // the freeze, so 5990 more stop just short of the load and the next 20 carry it over.
            r.t.frames(6000 - 10); // 1 game second at 0.01: not yet
            EXPECT_EQ(r.t.world->activeSceneName(), c.scene);
            r.t.frames(20);
        } else {
            EXPECT_FALSE(r.store().hasKey(std::string(keys::FastestTime) + "_EASY"));
            EXPECT_EQ(canvas, nullptr) << "the score screen stays hidden"; // find sees active objects only
            // A voyage does not slow the clock, so its one-second wait for the menu passes in
            // about 60 frames instead of 6000.
            r.seconds(1.05);
        }
        EXPECT_EQ(r.t.world->activeSceneName(), "MenuMain");
    }
}

TEST(IcebergMaterialDistanceFade, AFailedRunIsNoRecord) {
    Race r("NorvessaICE1");
    auto& menu = r.t.world->find("TOUCH")->addComponent<MenuNorvessa>();
    // A created object is active, so the failure panel counts as showing from the start. The
    // tracker still clears Once when the distance is passed, but stores no time.
    GameObject& panel = r.t.world->createObject("MISSION FAILED");
    menu.MissionFAILED = &panel;
    r.seconds(1);
    r.ship->transform().setPosition({0.f, 0.f, 6.f});
    r.seconds(10);
    EXPECT_FALSE(r.tracker->Once);
    EXPECT_FALSE(r.store().hasKey("FastesttimeV2_EASY"));
}

TEST(IcebergMaterialDistanceFade, AFailedRunStaysNoRecordOnceThePanelIsPutAway) {
    // The rescue switch hides the liner, and the panel with it; the rescue ship then sails past the distance.
    Race r("NorvessaICE1");
    auto& menu = r.t.world->find("TOUCH")->addComponent<MenuNorvessa>();
    GameObject& panel = r.t.world->createObject("MISSION FAILED");
    menu.MissionFAILED = &panel;
    r.seconds(1);
    menu.MissionFailed();
    // With the panel hidden again, its visibility no longer tells that the run failed. The failure
    // has to be remembered apart from the panel, or the ship passing the distance below would set
    // a record.
    panel.setActive(false);
    // Set back to 1 so that the 11 seconds below are game seconds, whatever scale MissionFailed
    // left behind. Otherwise the check at 10 s might not come, and the test would prove nothing.
    r.t.world->time().setTimeScale(1.f);
    r.ship->transform().setPosition({0.f, 0.f, 6.f});
    r.seconds(11);
    EXPECT_FALSE(r.tracker->Once);
    EXPECT_FALSE(r.store().hasKey("FastesttimeV2_EASY"));
    EXPECT_EQ(r.store().getInt(std::string(keys::RunCompleted)), 0);
    EXPECT_EQ(r.t.world->activeSceneName(), "NorvessaICE1") << "no return to the menu either";
}

TEST(IcebergMaterialDistanceFade, ADistanceThatIsNoNumberKeepsTheLastSample) {
    Race r("NorvessaSINK");
    r.seconds(1);
    r.tracker->distance = 3.5f;
    r.tracker->SaveDistance();
    // NaN fails every ordinary comparison, and once stored it would spoil any total it is added
    // to. The save must leave the earlier 3.5 in place.
    r.tracker->distance = std::numeric_limits<float>::quiet_NaN();
    r.tracker->SaveDistance();
    EXPECT_FLOAT_EQ(r.store().getFloat(std::string(keys::LoyaltyDistance)), 3.5f);
}

TEST(IcebergMaterialDistanceFade, SeaObjectsFarFromTheShipAreSwitchedOffInTheSameFrame) {
    Race r("NorvessaICE1");
    GameObject& nearObj = r.t.world->createObject("Near");
    nearObj.setTag("SEAOBJ");
    nearObj.transform().setPosition({29.9f, 0.f, 0.f});
    GameObject& farObj = r.t.world->createObject("Far");
    farObj.setTag("SEAOBJ");
    farObj.transform().setPosition({30.1f, 0.f, 0.f});
    // Half a second is long before the first distance check at 10 s, so the culling does not wait
    // for that check.
    r.seconds(0.5);
    EXPECT_TRUE(nearObj.activeSelf());
    EXPECT_FALSE(farObj.activeSelf());
    // Distances are taken from the ship, not the tracker: moving it to x = 1 brings the far object
    // from 30.1 to 29.1. That object is inactive by now, so the tracker must still hold on to it,
    // as a search for active objects would miss it.
    r.ship->transform().setPosition({1.f, 0.f, 0.f}); // now both are within 30 units
    r.t.frames(1);
    EXPECT_TRUE(farObj.activeSelf());
}

TEST(IcebergMaterialDistanceFade, IcebergsTakeTheirNightLookByDistanceAndOnlyTheNearestArePhysical) {
    Race r("NorvessaICE1");
    // Builds a berg as the tracker expects it: the tagged parent carries the body, and a child
    // shell carries the renderer. It returns the shell, and the checks reach the body through its
    // parent.
    auto berg = [&](const char* name, float z) {
        GameObject& b = r.t.world->createObject(name);
        b.setTag("ICE");
        b.transform().setPosition({0.f, 0.f, z});
        GameObject& shell = r.t.world->createObject(std::string(name) + ".Shell", &b.transform());
        shell.addComponent<plat::MeshRenderer>();
        auto& body = b.addComponent<plat::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        return &shell;
    };
    GameObject* far = berg("Far", 12.f);
    GameObject* mid = berg("Mid", 5.f);
    GameObject* close = berg("Close", 2.f);
    GameObject* gone = berg("Gone", 14.f);
    r.seconds(9.5);
    // Destroyed after the tracker has been running but before its first check at 10 s, so that
    // check meets an entry whose object is gone.
    r.t.world->destroy(gone->parent());
    r.seconds(0.6); // the first check: night, since DN is clear
    ASSERT_EQ(r.tracker->icebergs().size(), 3u) << "the destroyed one is dropped";
    auto look = [](GameObject* shell) { return shell->getComponent<plat::MeshRenderer>()->propertyBlock(); };
    // The bergs at 5 and 2 units share one look while the one at 12 has another, and only the berg
    // at 2 gets a body that moves under gravity. Look and physics therefore change at different
    // distances.
    struct Row {
        GameObject* shell;
        const char* color;
        float metallic, smoothness;
        bool physical;
    } rows[] = {
        {far, "#205748", 0.f, 0.f, false}, {mid, "#787c7d", 0.4f, 0.1f, false}, {close, "#787c7d", 0.4f, 0.1f, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shell->name());
        EXPECT_TRUE(row.shell->activeSelf());
        const plat::Color want = *plat::parseHtmlColor(row.color);
        const plat::Color got = look(row.shell).color("_BaseColor").value_or(plat::Color::clear);
        EXPECT_NEAR(got.r, want.r, 1e-3f);
        EXPECT_NEAR(got.g, want.g, 1e-3f);
        EXPECT_NEAR(got.b, want.b, 1e-3f);
        // The fallback of -1 matters because 0 is a valid expected value: a property that was
        // never set must not pass for the far berg's 0.
        EXPECT_NEAR(look(row.shell).floatValue("_Metallic").value_or(-1), row.metallic, 1e-4f);
        EXPECT_NEAR(look(row.shell).floatValue("_Smoothness").value_or(-1), row.smoothness, 1e-4f);
        auto* body = row.shell->parent()->getComponent<plat::Rigidbody>();
        EXPECT_EQ(!body->isKinematic, row.physical);
        EXPECT_EQ(body->useGravity, row.physical);
    }
    r.tracker->DN = true; // by day the night shells are put away
    // The flag takes effect at a later check rather than at once, hence the further 10 s. Only the
    // shells are expected to go.
    r.seconds(10);
    for (const Row& row : rows) EXPECT_FALSE(row.shell->activeSelf()) << row.shell->name();
}
