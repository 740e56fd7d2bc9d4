// The deck ragdoll trigger: the half-second gathering, the random batches, and the swaps of people and chairs.
#include "WalkerScene.h"
#include "people/MANcontrol.h"
#include "people/RagdollOnTrigger.h"
#include "platform/Collider.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Rigidbody.h"
#include "platform/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <string>

using plat::GameObject;
using test::WalkerScene;

namespace {

const char* kAssets = R"([{"name": "Capsule", "type": "mesh", "primitive": "capsule"},
                          {"name": "Cube", "type": "mesh", "primitive": "box"}])";

const char* kTemplates = R"([
  {"name": "Rag", "components": [{"type": "Rigidbody"}], "children": [
     {"name": "Rag.Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": "Cube"}}]}]},
  {"name": "BareRag"},
  {"name": "Chair", "tag": "Dchair"},
  {"name": "LooseChair", "components": [{"type": "Rigidbody"}]},
  {"name": "Walker", "children": [
     {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": "Capsule"}}]},
     {"name": "Armature", "tag": "MAN", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "MANcontrol"}]}]}])";

/// A deck with `walkers` walkers (at height `y` each unless told), a fore and an aft hull part and the trigger.
std::string deck(int walkers, const std::string& triggerFields, float lowY = 0.1f) {
    std::string o = R"([{"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0.1, 0]},
        {"name": "Hull.Fore", "id": "fore"}, {"name": "HullNorvess.Back", "id": "back"},
        {"name": "Deck trigger", "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider", "fields": {"isTrigger": true}},
           {"type": "RagdollOnTrigger", "fields": {"Hullback": "back", "HullFront": "fore", "minDelay": 2, "maxDelay": 4, )" +
                    triggerFields + "}}]}";
    for (int i = 0; i < walkers; ++i)
        o += R"(, {"template": "Walker", "name": "W)" + std::to_string(i) + R"(", "position": [0.01, )" +
             std::to_string(i == 0 ? lowY : 0.1f) + "," + std::to_string(0.01 * i) + "]}";
    return o + "]}]";
}

struct Deck : WalkerScene {
    explicit Deck(int walkers, const std::string& fields, float lowY = 0.1f)
        : WalkerScene(deck(walkers, fields, lowY), kTemplates, 2, nullptr, kAssets) {
        frames(2);
        // These walkers stand still: their links get their roots by hand.
        for (int i = 0; i < walkers; ++i)
            collider(i)->getComponent<MANcontrol>()->MainMAN = find("W" + std::to_string(i))->transform();
    }
    /// From now on the random source replays `draws`.
    void script(std::vector<double> draws) {
        t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::move(draws)));
    }
    RagdollOnTrigger& trigger() const { return *find("Deck trigger")->getComponent<RagdollOnTrigger>(); }
    GameObject* collider(int i) const {
        GameObject* walker = find("W" + std::to_string(i));
        plat::Transform* armature = walker ? walker->transform().find("Armature") : nullptr;
        return armature ? &armature->gameObject() : nullptr;
    }
    void touch(GameObject* other) {
        plat::Contact c;
        c.object = other;
        c.tag = other->tag();
        c.collider = other->getComponent<plat::Collider>();
        t.world->deliverContact(*find("Deck trigger"), plat::ContactEvent::TriggerEnter, c);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (GameObject* o : t.world->sceneObjects()) n += o->name() == name;
        return n;
    }
};

} // namespace

TEST(RagdollOnTrigger, GathersForHalfASecondThenSwapsInRandomBatchesWithWaits) {
    Deck d(3, R"("ragdollTemplate": {"template": "Rag"}, "CheckMan": true)");
    EXPECT_FALSE(d.find("Deck trigger")->getComponent<plat::MeshRenderer>()->enabled());
    d.script({5, 1, 0, 3, // W0: not converted; batch of 1; index 0; wait 3 s
              2,          // W1: converted (a draw of 2 in 1 to 9)
              5,          // W1 again: added once only, not converted this time
              5,          // W2
              1.0,        // the end-of-batch wait 1 s
              2, 0, 2.5, 0, 3, 0.5});
    d.touch(d.collider(0));
    EXPECT_TRUE(d.trigger().processing());
    EXPECT_EQ(d.count("Rag"), 1); // the first swap runs at once
    d.frames(1);
    EXPECT_EQ(d.find("W0"), nullptr); // its walker went at the end of the frame
    d.touch(d.collider(1));
    d.touch(d.collider(1));
    d.touch(d.collider(2));
    ASSERT_EQ(d.trigger().mansInTrigger.size(), 2u);
    EXPECT_FALSE(d.collider(1)->getComponent<plat::BoxCollider>()->isTrigger); // the one in nine turned solid
    auto* solid = d.collider(1)->getComponent<plat::Rigidbody>();
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->isKinematic);
    EXPECT_FALSE(solid->useGravity);
    d.seconds(0.45);
    EXPECT_TRUE(d.find("Deck trigger")->getComponent<plat::BoxCollider>()->enabled());
    d.seconds(0.1);
    EXPECT_FALSE(d.find("Deck trigger")->getComponent<plat::BoxCollider>()->enabled()); // gathering over
    d.seconds(4.0);
    EXPECT_EQ(d.count("Rag"), 2); // the second batch (of 2) began 1 s after the first swap's 3 s wait
    d.seconds(10.0);
    EXPECT_FALSE(d.trigger().processing());
    EXPECT_EQ(d.count("Rag"), 3);
}

TEST(RagdollOnTrigger, TheRagdollTakesTheWalkersMeshAndPoseOnTheChosenHullPart) {
    Deck d(1, R"("ragdollTemplate": {"template": "Rag"}, "CheckMan": true)");
    d.script({1, 0, 3, 1});
    const plat::Vec3 at = d.find("W0")->transform().position();
    d.touch(d.collider(0));
    GameObject* rag = d.find("Rag");
    ASSERT_NE(rag, nullptr);
    EXPECT_EQ(rag->parent(), d.find("Hull.Fore"));
    EXPECT_NEAR(plat::distance(rag->transform().position(), at), 0.f, 1e-6f);
    EXPECT_EQ(rag->getComponentInChildren<plat::SkinnedMeshRenderer>()->sharedMesh->name, "Capsule");
    EXPECT_TRUE(d.t.log.contains("Ragdoll SMR found on: Rag.Body"));

    Deck back(1, R"("ragdollTemplate": {"template": "BareRag"}, "CheckMan": true, "BackOfShip": true)");
    back.script({1, 0, 3, 1});
    back.touch(back.collider(0));
    ASSERT_NE(back.find("BareRag"), nullptr);
    EXPECT_EQ(back.find("BareRag")->parent(), back.find("HullNorvess.Back"));
    EXPECT_TRUE(back.t.log.contains("Mesh swap failed"));
}

TEST(RagdollOnTrigger, ACollectedPersonUnderWaterLosesOnlyItsColliderAndNoWaitFollows) {
    Deck d(1, R"("ragdollTemplate": {"template": "Rag"}, "CheckMan": true)", -0.2f);
    d.script({5, 1, 0, 1.0}); // no conversion, a batch of 1, index 0, the end-of-batch wait 1 s
    d.touch(d.collider(0));
    d.frames(1);
    EXPECT_EQ(d.collider(0), nullptr); // the person collider went
    EXPECT_NE(d.find("W0"), nullptr);  // its walker stays
    EXPECT_EQ(d.count("Rag"), 0);
    d.seconds(0.95);
    EXPECT_TRUE(d.trigger().processing()); // only the end-of-batch wait (1 s) remains
    d.seconds(0.1);
    EXPECT_FALSE(d.trigger().processing());
}

TEST(RagdollOnTrigger, OtherTagsAndLinkLessCollidersAreIgnoredOrSkipped) {
    Deck d(0, R"("ragdollTemplate": {"template": "Rag"}, "CheckMan": true)");
    d.script({1, 0, 1.0});
    GameObject& crate = d.t.world->createObject("Crate");
    d.touch(&crate); // untagged: not gathered, the trigger stays armed
    EXPECT_TRUE(d.trigger().Once);
    d.seconds(1.0);
    EXPECT_TRUE(d.find("Deck trigger")->getComponent<plat::BoxCollider>()->enabled());
    GameObject& stray = d.t.world->createObject("Stray");
    stray.setTag("MAN"); // a person collider with no link to a walker
    d.touch(&stray);
    d.seconds(2.0);
    EXPECT_FALSE(d.trigger().processing());
    EXPECT_EQ(d.count("Rag"), 0);
    EXPECT_NE(d.t.world->find("Stray"), nullptr);
}

TEST(RagdollOnTrigger, WithoutARagdollTemplateTheWalkerStays) {
    Deck d(1, R"("CheckMan": true)");
    d.script({5, 1, 0, 1.0});
    d.touch(d.collider(0));
    d.seconds(2.0);
    EXPECT_NE(d.find("W0"), nullptr);
    EXPECT_TRUE(d.t.log.contains("no ragdoll template"));
}

TEST(RagdollOnTrigger, ChairsBecomeLooseChairsAndSunkenOnesGo) {
    Deck d(0, R"("DeckChairTemplate": {"template": "LooseChair"})");
    d.script({2, 0, 2.0, 1.0, 2, 2.0, 1.0}); // batch, index, wait; end wait; batch, index; end wait
    GameObject* dry =
        d.t.world->instantiate(*d.t.world->findTemplate("Chair"), plat::Vec3(0.f, 0.1f, 0.f), plat::identityQuat());
    GameObject* wet =
        d.t.world->instantiate(*d.t.world->findTemplate("Chair"), plat::Vec3(0.f, -0.06f, 0.f), plat::identityQuat());
    d.touch(dry);
    d.touch(wet);
    d.touch(d.t.world->find("Door"));             // not a chair
    ASSERT_EQ(d.trigger().Deckchairs.size(), 1u); // the first was taken at once
    d.seconds(2.1);
    d.seconds(1.1);
    EXPECT_EQ(d.count("LooseChair"), 1);
    EXPECT_EQ(d.count("Chair"), 0);
    EXPECT_TRUE(d.t.log.contains("Chair below threshold, Deleting: "));
    EXPECT_EQ(d.find("LooseChair")->parent(), d.find("Hull.Fore"));
}
