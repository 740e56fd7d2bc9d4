// The ragdoll starter: armed at creation, fired once by the sea; it arms its trigger and swaps its lists.
#include "WalkerScene.h"
#include "people/RagdollStarter.h"
#include "platform/Collider.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

#include <gtest/gtest.h>

#include <string>

using plat::GameObject;

namespace {

// Builds a small scene as JSON, plays contacts into it by hand and checks what the starter
// switches. The two flags go straight into the fields of the starter, so each test picks its
// variant when it constructs the fixture. A frame runs before the first contact, and the state it
// leaves is checked as the baseline. The null list entries and the man without a collider make the
// starter pass over gaps while it does its work.
std::string hull(bool justColliders, bool keep) {
    return std::string(R"([{"name": "Sea", "tag": "OceanSurface"}, {"name": "Deck", "tag": "Untagged"},
        {"name": "Ragdoll trigger", "id": "rt"},
        {"name": "Rail", "id": "rail"},
        {"name": "Debris", "id": "debris", "components": [{"type": "BoxCollider"}]},
        {"name": "Near man", "tag": "MAN", "position": [0.05, 0, 0], "components": [{"type": "BoxCollider", "enabled": false}]},
        {"name": "Far man", "tag": "MAN", "position": [0.3, 0, 0], "components": [{"type": "BoxCollider", "enabled": false}]},
        {"name": "Plain man", "tag": "MAN", "position": [0.01, 0, 0]},
        {"name": "Starter", "components": [{"type": "MeshRenderer"}, {"type": "RagdollStarter", "fields": {
           "ragdolltrigger": "rt", "EnableMANcollidersDis": 0.1, "DestroyList": ["rail", null],
           "EnableList": ["debris", null], "JustColliders": )") +
           (justColliders ? "true" : "false") + R"(, "DoDestroy": )" + (keep ? "true" : "false") + "}}]}]";
}

struct Starter : test::WalkerScene {
    Starter(bool justColliders, bool keep) : WalkerScene(hull(justColliders, keep)) {}
    // Delivers the contact straight to the starter, so no physics overlap is needed. The tag is
    // copied from the touched object, and it is what tells Sea from Deck. The name must exist in
    // the scene, as the result of the lookup is dereferenced.
    void touch(const char* what) {
        plat::Contact c;
        c.object = find(what);
        c.tag = find(what)->tag();
        t.world->deliverContact(*find("Starter"), plat::ContactEvent::TriggerEnter, c);
    }
    // Also returns objects that are switched off, which the checks on the inactive trigger and
    // debris rely on. An unknown name gives nullptr.
    GameObject* any(const char* name) const {
        for (GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
};

} // namespace

TEST(RagdollStarter, TheSeaArmsTheTriggerWakesNearbyPeopleAndSwapsTheLists) {
    Starter s(false, false);
    s.frames(1);
    EXPECT_FALSE(s.any("Ragdoll trigger")->activeSelf());
    EXPECT_FALSE(s.any("Debris")->activeSelf()); // off from creation
    EXPECT_FALSE(s.find("Starter")->getComponent<plat::MeshRenderer>()->enabled());
    s.touch("Deck");
    EXPECT_FALSE(s.any("Ragdoll trigger")->activeSelf());
    s.touch("Sea");
    EXPECT_TRUE(s.any("Ragdoll trigger")->activeSelf());
    EXPECT_TRUE(s.find("Near man")->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_FALSE(s.find("Far man")->getComponent<plat::BoxCollider>()->enabled()); // beyond the radius
    EXPECT_FALSE(s.any("Rail")->activeSelf());
    EXPECT_TRUE(s.any("Debris")->activeSelf());
    // Switched off by hand so that a second firing would show up as the trigger coming back on.
    s.any("Ragdoll trigger")->setActive(false);
    s.touch("Sea"); // once only
    EXPECT_FALSE(s.any("Ragdoll trigger")->activeSelf());
    // The two waits bracket the removal: 0.12 s is still before 0.15 s, 0.17 s is after it.
    s.seconds(0.12);
    EXPECT_NE(s.find("Starter"), nullptr);
    s.seconds(0.05);
    EXPECT_EQ(s.find("Starter"), nullptr); // gone 0.15 s after the sea
}

TEST(RagdollStarter, JustCollidersSwitchesOnlyTheCollidersAndDoDestroyKeepsTheStarter) {
    Starter s(true, true);
    s.frames(1);
    // In this mode the debris object stays active and only its collider starts disabled.
    EXPECT_TRUE(s.any("Debris")->activeSelf());
    EXPECT_FALSE(s.find("Debris")->getComponent<plat::BoxCollider>()->enabled());
    s.touch("Sea");
    EXPECT_TRUE(s.find("Debris")->getComponent<plat::BoxCollider>()->enabled());
    s.seconds(1.0);
    EXPECT_NE(s.find("Starter"), nullptr);
}
