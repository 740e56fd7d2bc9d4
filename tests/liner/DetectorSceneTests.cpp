// The free sinking scene with its water-line detector and lifeboats, played as the captain would: after the
// hit he taps a lifeboat and confirms; the boat is manned, lowered and set free at the water line, and as
// the liner goes down its walkers become swimmers and the funnels' cable anchors reach the water.
#include "liner/TouchSpriteRotationController.h"
#include "people/LifeBoatdeploy.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/SceneRun.h"

#include <gtest/gtest.h>

#include <string>

using plat::GameObject;

namespace {

// Boat.Starboard.3 sits at about (641, 342) of the reference screen in the deck camera's view after the hit.
const char* kOrderTheBoat = R"({"events": [
    {"at": 65.0, "tap": [641, 342]},
    {"at": 65.5, "button": "StartCAPorder"},
    {"at": 66.0, "button": "YES..orders"}]})";

GameObject* child(GameObject& o, const std::string& path) {
    plat::Transform* t = o.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

int topLevel(const plat::World& w, const std::string& name) {
    int n = 0;
    for (GameObject* o : w.roots()) n += o->name() == name && o->activeInHierarchy();
    return n;
}

} // namespace

TEST(DetectorScene, ATappedLifeboatReachesTheSeaAndTheSinkingLinerHandsOnItsWalkersAndFunnels) {
    test::SceneRun s("NorvessaSINK", kOrderTheBoat);
    s.t.world->settings().setInt("PeopleLevel#", 2); // the full crowd: its swimmers stay afloat
    plat::World& w = *s.t.world;
    GameObject* davit = w.find("Boat.Starboard.3");
    ASSERT_TRUE(davit);
    auto* order = davit->getComponent<LifeBoatdeploy>();
    plat::Ref<GameObject> floating = child(*davit, "Boat/Upright/Level/Float");
    ASSERT_TRUE(order && floating);
    s.seconds(65.3);
    EXPECT_TRUE(s.t.log.contains("ICE COLLISION"));
    auto* captain = w.findComponent<TouchSpriteRotationController>();
    ASSERT_TRUE(captain && captain->CAPtext);
    EXPECT_EQ(captain->CAPtext->text, "Deploy Lifeboat?");
    EXPECT_TRUE(order->Once);
    s.seconds(1);
    EXPECT_FALSE(order->Once); // YES ordered this boat away
    EXPECT_FALSE(davit->getComponent<plat::BoxCollider>()->enabled());
    // Manned: the crew come out within seconds.
    s.seconds(10);
    int crew = 0;
    for (const char* name : {"Crew.1", "Crew.2"})
        if (GameObject* c = child(*davit, name)) crew += c->activeSelf();
    EXPECT_GE(crew, 1);
    // 60 s after YES the boat has been swung out, lowered down the hull and set free at the water line.
    s.seconds(126 - 76.3);
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->activeInHierarchy());
    EXPECT_EQ(floating->parent(), nullptr);
    const plat::Vec3 boat = floating->transform().position();
    const plat::Vec3 post = davit->transform().position();
    EXPECT_GT(boat.y, -0.06f);
    EXPECT_LT(boat.y, -0.03f);
    EXPECT_LT(boat.y, post.y - 0.2f);
    EXPECT_LT(plat::distance(plat::Vec3(boat.x, 0, boat.z), plat::Vec3(post.x, 0, post.z)), 0.1f);
    // 450 s: the wreck is going under; its walkers have become swimmers and the water has reached the cable
    // anchor of every funnel: funnel 3 has collapsed; funnels 1 and 2 may stand by their own draw, and then
    // their collapse holders are gone with the cables.
    s.seconds(450 - 126);
    EXPECT_GT(topLevel(w, "SwimmerPerson"), 100);
    int stood = 0;
    for (int n = 1; n <= 3; ++n) {
        const std::string holder = "Funnel.Control." + std::to_string(n);
        GameObject* control = nullptr;
        for (GameObject* o : w.sceneObjects())
            if (o->name() == holder) control = o;
        if (!control) { // stood: its holder went after the cables dropped
            ++stood;
            continue;
        }
        EXPECT_FALSE(control->getComponent<plat::BoxCollider>()->enabled()) << holder;
        GameObject* wreck = child(*control, "Funnel." + std::to_string(n) + ".Collapsed");
        ASSERT_TRUE(wreck) << holder;
        EXPECT_TRUE(wreck->activeSelf()) << holder;
    }
    int standing = 0;
    for (auto& [kind, line] : s.t.log.recorded()) standing += line.find("NoDestroyOnce is true") != std::string::npos;
    EXPECT_EQ(stood, standing);
    EXPECT_LT(stood, 3);
    EXPECT_EQ(w.activeSceneName(), "NorvessaSINK");
}
