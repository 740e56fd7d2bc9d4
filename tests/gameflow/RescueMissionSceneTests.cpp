// The rescue mission played through: the liner fails on an iceberg, the panel's rescue button hands play to
// the rescue ship, which answers the telegraph and the steering while the race tracker measures it.
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/MenuNorvessa.h"
#include "gameflow/SceneNames.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "support/SceneRun.h"

#include <gtest/gtest.h>

#include <string>

using plat::GameObject;
using plat::Ref;

namespace {

const std::string kTouch = "TOUCH CONTROLER" + std::string(37, '.');

/// The objects of the switch, taken before the first frame hides the rescue ship (finds see active objects
/// only).
struct Rescue : test::SceneRun {
    Ref<GameObject> liner, ship, decks, helm, orbit, panel;
    Ref<UserControl> uc;
    Ref<IcebergMaterialDistanceFade> tracker;
    Ref<TouchSpriteRotationController> telegraph;

    Rescue(const std::string& scene, const std::string& script) : SceneRun(scene, script) {
        plat::World& w = *t.world;
        liner = w.find(names::kNorvessaMainControl);
        ship = w.find(names::kCarpathiaMainControl);
        decks = w.find("Canvas (Controls) Catha");
        helm = w.find("Canvas (Helm) Cath");
        orbit = w.find(names::kControlsCanvasCath);
        if (GameObject* s = ship.get()) uc = s->getComponent<UserControl>();
        if (GameObject* h = w.find(kTouch)) {
            tracker = h->getComponent<IcebergMaterialDistanceFade>();
            telegraph = h->getComponent<TouchSpriteRotationController>();
            if (auto* menu = h->getComponent<MenuNorvessa>()) panel = menu->MissionFAILED; // hidden at load
        }
    }
    bool allThere() const { return liner && ship && decks && helm && orbit && panel && uc && tracker && telegraph; }
    float timeScale() { return t.world->time().timeScale(); }
};

// Steered to starboard into the first berg; the button comes while the panel holds play at 0.01.
const char* const kIcebergThenRescue = R"({"events": [
    {"at": 1, "joystick": {"name": "Variable Joystick Right", "x": 1}},
    {"at": 22, "joystick": {"name": "Variable Joystick Right", "x": 0}},
    {"at": 50, "button": "Button.Rescue"},
    {"at": 52, "swipe": {"from": [1085, 609], "to": [1165, 609], "seconds": 0.3}},
    {"at": 54, "joystick": {"name": "Variable Joystick Right.Cath", "x": 1}},
    {"at": 340, "swipe": {"from": [1165, 609], "to": [1085, 609], "seconds": 0.3}}]})";

} // namespace

TEST(RescueMissionScene, TheRescueShipTakesOverFromTheFailedLinerAndAnswersTheTelegraphAndTheHelm) {
    Rescue r("NorvessaICE1", kIcebergThenRescue);
    ASSERT_TRUE(r.allThere());
    r.t.watch.watchWarnings(true);

    r.seconds(1);
    EXPECT_FALSE(r.ship->activeSelf()) << "hidden until the switch";
    EXPECT_FALSE(r.decks->activeInHierarchy());
    EXPECT_FALSE(r.orbit->activeInHierarchy());

    r.seconds(48); // 49 s: the liner has met the berg and the mission failed
    EXPECT_TRUE(r.panel->activeInHierarchy());
    EXPECT_FLOAT_EQ(r.timeScale(), 0.01f);
    EXPECT_FALSE(r.ship->activeSelf());

    r.seconds(1.5); // 50.5 s: the button was pressed at 50 s
    EXPECT_FALSE(r.liner->activeSelf());
    EXPECT_FALSE(r.panel->activeInHierarchy()) << "the panel goes with the liner's controls";
    EXPECT_TRUE(r.ship->activeInHierarchy());
    EXPECT_TRUE(r.helm->activeInHierarchy());
    EXPECT_TRUE(r.decks->activeInHierarchy()) << "the rescue ship opens on its deck view";
    EXPECT_FALSE(r.orbit->activeInHierarchy());
    EXPECT_FLOAT_EQ(r.timeScale(), 1.f) << "the rescue ship's controller starts play again";
    EXPECT_EQ(r.telegraph->UC.get(), r.uc.get());
    ASSERT_TRUE(r.telegraph->targetSprite);
    EXPECT_EQ(r.telegraph->targetSprite->name(), "ControlerSet.Cath");
    EXPECT_EQ(r.uc->CruSetting, 2);
    // The tracker measured the rescue ship the frame after the switch.
    EXPECT_EQ(r.tracker->referenceTransform.get(), &r.ship->transform());
    ASSERT_TRUE(r.tracker->OceanCollider);
    const plat::Vec3 ocean = r.tracker->OceanCollider->position();
    const plat::Vec3 at = r.ship->transform().position();
    EXPECT_NEAR(ocean.x, at.x, 0.1f); // measured where the ship was at the check, the frame after the switch
    EXPECT_NEAR(ocean.z, at.z, 0.1f);
    const plat::Vec3 start = r.t.world->find(kTouch)->transform().position();
    EXPECT_NEAR(r.tracker->distance, glm::distance(ocean, start), 1e-4f);
    EXPECT_GT(r.tracker->distance, 3.f) << "the rescue ship starts astern of the liner, not where it failed";

    const plat::Vec3 from = r.ship->transform().position();
    const float yaw = r.ship->transform().eulerAngles().y;
    r.seconds(3); // 53.5 s: the swipe toward larger x rang full ahead
    EXPECT_EQ(r.uc->CruSetting, 3);
    r.seconds(20); // 73.5 s: the helm held to starboard since 54 s
    EXPECT_GT(r.uc->turnS, 1.f);
    EXPECT_GT(r.ship->transform().eulerAngles().y, yaw + 2.f);
    EXPECT_GT(glm::distance(r.ship->transform().position(), from), 1.5f);
    EXPECT_FALSE(r.t.world->settings().hasKey("FastesttimeV2_EASY"));

    // The liner's timeline runs on out of sight (its routines, which a hidden ship cannot run, are not started),
    // and its free-camera stage hands the telegraph a hidden camera: the deck camera still takes the swipe.
    r.t.watch.allow("Boundry: \"Norvessa3\""); // the rescue ship may reach the edge of the play area
    r.seconds(270);                            // 343.5 s
    EXPECT_EQ(r.uc->CruSetting, 1) << "the swipe toward smaller x at 340 s rang idle";
    EXPECT_FALSE(r.t.world->settings().hasKey("FastesttimeV2_EASY"));
}

TEST(RescueMissionScene, BothFailingChallengesCarryTheRescueShipAndOfferItOnTheirPanel) {
    const char* const rescueObjects[] = {"RMS_Carpathia.MAIN.CONTROL",
                                         "ControlerSet.Cath",
                                         "CameraOnDecks.Cath",
                                         "Rotate.Control.Cath",
                                         "Variable Joystick Left.Cath",
                                         "Variable Joystick Right.Cath",
                                         "Canvas (Controls) Catha",
                                         "CANVAS.................... (Cath)",
                                         "CATH.DETECTOR",
                                         "Reflection Render.Cath"};
    for (const char* scene : {"NorvessaICE1", "NorvessaICE1fenmarra"}) {
        SCOPED_TRACE(scene);
        Rescue r(scene, R"({"events": []})");
        ASSERT_TRUE(r.allThere());
        for (const char* name : rescueObjects) EXPECT_NE(r.t.world->find(name), nullptr) << name;
        EXPECT_TRUE(r.uc->CathSettings);
        EXPECT_EQ(r.tracker->referenceTransform2.get(), &r.ship->transform());
        plat::Transform* button = r.panel->transform().find("Button.Rescue");
        ASSERT_NE(button, nullptr);
        auto* b = button->gameObject().getComponent<plat::Button>();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->clickOperations.size(), 1u);
        EXPECT_EQ(b->clickOperations[0], "LoadRescueMission");
        EXPECT_EQ(b->clickTargets[0].get(), r.t.world->find(kTouch)->getComponent<MenuNorvessa>());
    }
}
