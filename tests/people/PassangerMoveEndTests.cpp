// The walker's stops and end: the one wait, the final leg through a door, removal or the ragdoll swap, and
// what becomes of its private route points however it ends.
#include "WalkerScene.h"
#include "people/DoorControl.h"
#include "people/PassangerMove.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using plat::GameObject;
using plat::Vec3;
using test::WalkerScene;

namespace {

const char* kDoorAssets =
    R"([{"name": "DoorSwing", "type": "animator", "parameters": [{"name": "OPEN", "type": "bool"}],
    "states": [{"name": "Shut"}]}])";

/// Door D1 at 0 and gathering point G1 at 0.04 where the walk starts; private points at 0.1 and 0.15;
/// gathering point G2 at 0.25 and door D2 at 0.28 (with its "Open" controller) where it ends.
std::string twoDoors(const std::string& walkerFields = "") {
    return R"([{"name": "Norvessa3", "children": [
        {"name": "D1", "tag": "Doors"},
        {"name": "G1", "tag": "gather", "position": [0.04, 0, 0]},
        {"name": "G2", "id": "g2", "tag": "gather", "position": [0.25, 0, 0]},
        {"name": "D2", "tag": "Doors", "position": [0.28, 0, 0], "children": [
          {"name": "D2.Control", "tag": "Open", "components": [
            {"type": "Animator", "fields": {"controller": "DoorSwing"}}, {"type": "DoorControl"}]}]},
        {"name": "Walker", "id": "w", "position": [0.04, 0, 0], "components": [{"type": "PassangerMove", "fields": {
            "moveSpeed": 0.05, "waypointSpeeds": [0.1, 0.1, 0.1, 0.1],
            "waypoint3": {"ref": "w", "path": "P3"}, "waypoint4": {"ref": "w", "path": "P4"})" +
           walkerFields + R"(}}],
         "children": [{"name": "P3", "position": [0.06, 0, 0]}, {"name": "P4", "position": [0.11, 0, 0]}]}]}])";
}

/// The two-door deck with the door animator's asset.
struct DoorDeck : WalkerScene {
    explicit DoorDeck(const std::string& walkerFields = "")
        : WalkerScene(twoDoors(walkerFields), "[]", 2, nullptr, kDoorAssets) {}
};

void runUntil(WalkerScene& s, double seconds, auto done) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) s.frames(1);
}

} // namespace

TEST(PassangerMoveEnd, FinalLegGoesThroughTheNearestGatheringPointAndDoorThenTheWalkerGoes) {
    DoorDeck s;
    PassangerMove* w = s.walker();
    auto* door = s.find("D2.Control")->getComponent<plat::Animator>();
    runUntil(s, 10, [&] { return w->finalTargetsAdded(); });
    ASSERT_TRUE(w->finalTargetsAdded());
    ASSERT_EQ(w->waypoints().size(), 6u);
    EXPECT_EQ(w->waypoints()[4].get(), &s.find("G2")->transform());
    EXPECT_EQ(w->waypoints()[5].get(), &s.find("D2")->transform());
    EXPECT_FLOAT_EQ(w->waypointSpeeds[5], 0.05f); // appended points walk at moveSpeed
    EXPECT_TRUE(door->getBool("OPEN"));           // the door by the final gathering point opens
    runUntil(s, 10, [&] { return s.find("Walker") == nullptr; });
    EXPECT_EQ(s.find("Walker"), nullptr);
    // Its private points went with it; the shared doors and gathering points stay.
    EXPECT_EQ(s.find("P3"), nullptr);
    EXPECT_EQ(s.find("P4"), nullptr);
    for (const char* shared : {"D1", "G1", "G2", "D2"}) EXPECT_NE(s.find(shared), nullptr) << shared;
}

TEST(PassangerMoveEnd, WaitsOnceAtWaypoint5KeepingItsWorldPlaceThenSetsOffFromStandstill) {
    DoorDeck s(R"(, "waypoint5": {"ref": "w", "path": "P4"}, "waypoint4": null, "waitAtWaypoint5": 2)");
    PassangerMove* w = s.walker();
    runUntil(s, 10, [&] { return w->waiting(); });
    ASSERT_TRUE(w->waiting());
    // A walker riding in the liner's hierarchy keeps its place on deck; the wait itself never moves it, so
    // one outside the hierarchy stays where it stood while the liner moves on.
    Vec3 onDeck = s.onDeck();
    s.liner().setPosition({0.2f, 0.f, 0.2f});
    s.frames(1);
    EXPECT_LT(glm::length(s.onDeck() - onDeck), 1e-5f);
    s.find("Walker")->transform().detach();
    Vec3 at = s.find("Walker")->transform().position();
    s.liner().setPosition({0.5f, 0.f, 0.5f});
    s.frames(59);
    EXPECT_TRUE(w->waiting());
    EXPECT_EQ(s.find("Walker")->transform().position(), at);
    s.frames(61);
    EXPECT_FALSE(w->waiting());
    EXPECT_LT(w->currentSpeed, 0.01f);
}

TEST(PassangerMoveEnd, ThePointsOfAWalkerDestroyedMidWalkGoWithIt) {
    // As when the water line swaps it for a swimmer.
    DoorDeck s;
    s.frames(20);
    s.t.world->destroy(s.find("Walker"));
    s.frames(1);
    EXPECT_EQ(s.find("P3"), nullptr);
    EXPECT_EQ(s.find("P4"), nullptr);
    EXPECT_NE(s.find("G1"), nullptr);
    EXPECT_NE(s.find("D1"), nullptr);
}

TEST(PassangerMoveEnd, SwitchingOffSparesSharedPoints) {
    // waypoint3 is a shared gathering point here; only the private one goes.
    DoorDeck s(R"(, "waypoint3": "g2")");
    PassangerMove* w = s.walker();
    ASSERT_TRUE(w);
    w->DiableScript();
    s.frames(1);
    EXPECT_NE(s.find("G2"), nullptr);
    EXPECT_EQ(s.find("P4"), nullptr);
    s.seconds(0.5);
    EXPECT_FALSE(w->enabled()); // Waitasec 0.4 s later
}

TEST(PassangerMoveEnd, ARouteCleanedBelowTwoPointsStandsStillWhileTheRagdollIsDue) {
    // No doors or gathering points at all: the route is the two private points, and the clean-up takes both.
    WalkerScene s(R"([{"name": "Norvessa3", "children": [
        {"name": "Walker", "id": "w", "components": [{"type": "PassangerMove", "fields": {
            "waypointSpeeds": [0.1, 0.1], "useRagdoll": true, "ragdollTemplate": {"template": "Rag"},
            "waypoint3": {"ref": "w", "path": "P3"}, "waypoint4": {"ref": "w", "path": "P4"}}}],
         "children": [{"name": "P3", "position": [0.01, 0, 0]}, {"name": "P4", "position": [0.05, 0, 0]}]}]}])",
                  R"([{"name": "Rag"}])", 2, std::make_unique<test::ScriptedRandom>(std::vector<double>{30}));
    PassangerMove* w = s.walker();
    runUntil(s, 5, [&] { return w->reachedEnd(); });
    ASSERT_TRUE(w->reachedEnd());
    s.frames(3);
    EXPECT_TRUE(w->waypoints().size() < 2u);
    EXPECT_TRUE(w->DontMove);
    s.seconds(31); // the ragdoll comes 30 s after the end, and nothing ran out of range meanwhile
    EXPECT_EQ(s.find("Walker"), nullptr);
    EXPECT_NE(s.find("Rag"), nullptr);
}

TEST(PassangerMoveEnd, RagdollSwapWearsTheWalkersMeshMaterialsAndBones) {
    const char* assets = R"([{"name": "Cap", "type": "mesh", "primitive": "capsule"},
        {"name": "Coat", "type": "material", "shader": "Standard", "color": "#202020"}])";
    const char* templates = R"([{"name": "Rag", "children": [
        {"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]},
        {"name": "Armature", "children": [{"name": "Hips", "children": [{"name": "Spine"}]}]}]}])";
    WalkerScene s(R"([{"name": "Norvessa3", "children": [
        {"name": "D1", "tag": "Doors"}, {"name": "G1", "tag": "gather", "position": [0.03, 0, 0]},
        {"name": "Walker", "id": "w", "components": [{"type": "PassangerMove", "fields": {
            "waypointSpeeds": [0.1, 0.1], "useRagdoll": true, "ragdollTemplate": {"template": "Rag"}}}],
         "children": [
           {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": "Cap",
             "materials": ["Coat"], "bones": [{"ref": "w", "path": "Armature/Hips"},
               {"ref": "w", "path": "Armature/Hips/Neck"}], "rootBone": {"ref": "w", "path": "Armature/Hips"}}}]},
           {"name": "Armature", "children": [{"name": "Hips", "children": [{"name": "Neck"}]}]}]}]}])",
                  templates, 2, std::make_unique<test::ScriptedRandom>(std::vector<double>{0}), assets);
    auto* skin = s.find("Walker")->getComponentInChildren<plat::SkinnedMeshRenderer>();
    auto own = skin->material(); // the walker's own material instance
    own->setColor(plat::Color{0.9f, 0.1f, 0.1f, 1.f});
    auto mesh = skin->sharedMesh;
    runUntil(s, 5, [&] { return s.find("Walker") == nullptr; });
    ASSERT_EQ(s.find("Walker"), nullptr);
    s.frames(5);
    GameObject* rag = s.find("Rag");
    ASSERT_NE(rag, nullptr);
    auto* to = rag->getComponentInChildren<plat::SkinnedMeshRenderer>();
    EXPECT_EQ(to->sharedMesh, mesh);
    ASSERT_EQ(to->materials.size(), 1u);
    EXPECT_EQ(to->materials[0], own); // the instance outlives its walker
    EXPECT_FLOAT_EQ(to->materials[0]->color().r, 0.9f);
    ASSERT_EQ(to->bones.size(), 2u);
    EXPECT_EQ(to->bones[0].get(), rag->transform().find("Armature/Hips"));
    EXPECT_EQ(to->bones[1].get(), nullptr); // no "Neck" in the copy
    EXPECT_EQ(to->rootBone.get(), rag->transform().find("Armature/Hips"));
    // Replaced once only.
    int copies = 0;
    for (auto* r : s.t.world->roots()) copies += r->name() == "Rag";
    EXPECT_EQ(copies, 1);
}

TEST(PassangerMoveEnd, EndAtWaypoint10StopsThereAndSwitchesOff) {
    DoorDeck s(R"(, "endAtWaypoint10": true, "waypoint10": {"ref": "w", "path": "P4"})");
    PassangerMove* w = s.walker();
    runUntil(s, 10, [&] { return w->DontMove; });
    ASSERT_TRUE(w->DontMove);
    EXPECT_FALSE(w->finalTargetsAdded());
    Vec3 at = s.onDeck();
    EXPECT_NEAR(at.x, 0.15f, 1e-3f);
    s.seconds(2.5);
    EXPECT_FALSE(w->enabled());
    EXPECT_NE(s.find("Walker"), nullptr);
}

TEST(PassangerMoveEnd, FinalSequenceStopsTheWalkWhereItIs) {
    DoorDeck s;
    PassangerMove* w = s.walker();
    s.frames(10);
    w->FinalSequence();
    w->FinalSequence(); // a second call changes nothing
    EXPECT_TRUE(w->inFinalSequence);
    EXPECT_TRUE(w->DontMove);
    Vec3 at = s.onDeck();
    s.seconds(60);
    EXPECT_EQ(s.onDeck(), at);
    EXPECT_EQ(w->currentSpeed, 0.f); // eased toward 0 at 0.1 per second, snapped to 0 below 0.002
}

TEST(DoorControl, OneCycleAtATimeAndADoorWithoutAnimatorKeepsItsTiming) {
    WalkerScene s(R"([{"name": "Door", "components": [{"type": "Animator", "fields": {"controller": "DoorSwing"}},
                        {"type": "DoorControl", "fields": {"closeDelay": 5}}]},
                      {"name": "Bare", "components": [{"type": "DoorControl", "fields": {"closeDelay": 5}}]}])",
                  "[]", 2, nullptr, kDoorAssets);
    auto* door = s.find("Door")->getComponent<DoorControl>();
    auto* anim = s.find("Door")->getComponent<plat::Animator>();
    s.frames(1);
    door->OpenandClose();
    EXPECT_TRUE(anim->getBool("OPEN"));
    EXPECT_FALSE(door->ready());
    door->OpenandClose(); // ignored: a cycle runs
    s.seconds(4.9);
    EXPECT_TRUE(anim->getBool("OPEN"));
    s.seconds(0.2);
    EXPECT_FALSE(anim->getBool("OPEN"));
    EXPECT_FALSE(door->ready());
    s.seconds(2);
    EXPECT_TRUE(door->ready());
    auto* bare = s.find("Bare")->getComponent<DoorControl>();
    bare->OpenandClose();
    EXPECT_FALSE(bare->ready());
    s.seconds(7.1);
    EXPECT_TRUE(bare->ready());
}

TEST(DoorControl, ADoorSwitchedOffMidCycleOpensAgainOnceBackOn) {
    // Switching the door off ends its cycle for good; the door must not stay busy for ever after.
    WalkerScene s(R"([{"name": "Door", "components": [{"type": "Animator", "fields": {"controller": "DoorSwing"}},
                        {"type": "DoorControl", "fields": {"closeDelay": 5}}]}])",
                  "[]", 2, nullptr, kDoorAssets);
    GameObject* o = s.find("Door");
    auto* door = o->getComponent<DoorControl>();
    auto* anim = o->getComponent<plat::Animator>();
    s.frames(1);
    door->OpenandClose();
    s.seconds(1);
    o->setActive(false);
    s.seconds(10);
    o->setActive(true);
    s.frames(1);
    door->OpenandClose();
    EXPECT_TRUE(anim->getBool("OPEN"));
    s.seconds(5.1);
    EXPECT_FALSE(anim->getBool("OPEN")); // the new cycle runs its whole course
    s.seconds(2);
    EXPECT_TRUE(door->ready());
}

TEST(PassangerMoveEnd, TheStateChosenAtTheEndOfAWaitShowsInThatFrameAndHoldsUntilThatPoint) {
    const char* assets = R"([{"name": "Motion", "type": "animator", "defaultState": "S1",
        "parameters": [{"name": "StatusMode", "type": "int"}],
        "states": [{"name": "S1"}, {"name": "S2"}, {"name": "S3"}, {"name": "S4"}],
        "transitions": [
          {"from": "any", "to": "S3", "conditions": [{"parameter": "StatusMode", "mode": "equals", "threshold": 3}]},
          {"from": "any", "to": "S4", "conditions": [{"parameter": "StatusMode", "mode": "equals", "threshold": 4}]}]}])";
    // The animator comes first on the object, so only an evaluation at once shows the state this frame.
    WalkerScene s(R"([{"name": "Norvessa3", "children": [
        {"name": "D1", "tag": "Doors"}, {"name": "G1", "tag": "gather", "position": [0.02, 0, 0]},
        {"name": "Walker", "id": "w", "position": [0.02, 0, 0], "components": [
          {"type": "Animator", "fields": {"controller": "Motion"}},
          {"type": "PassangerMove", "fields": {"animator": "w", "waitAtWaypoint5": 1, "WaitATWaypoint3": true,
            "waypointSpeeds": [0.1, 0.1, 0.1, 0.1],
            "waypoint3": {"ref": "w", "path": "P3"}, "waypoint5": {"ref": "w", "path": "P5"}}}],
         "children": [{"name": "P3", "position": [0.03, 0, 0]}, {"name": "P5", "position": [0.08, 0, 0]}]}]}])",
                  "[]", 2, nullptr, assets);
    PassangerMove* w = s.walker();
    auto* anim = s.find("Walker")->getComponent<plat::Animator>();
    for (int i = 0; i < 600 && !w->waiting(); ++i) s.frames(1);
    ASSERT_TRUE(w->waiting());
    s.frames(2);
    EXPECT_TRUE(anim->isInState("S3")); // waiting at route point 2 (waypoint3)
    for (int i = 0; i < 120 && w->waiting(); ++i) s.frames(1);
    ASSERT_FALSE(w->waiting());
    EXPECT_TRUE(anim->isInState("S4")); // the next point's state, in the frame the wait ended
    s.frames(20);                       // still nearest to point 2: the chosen state holds
    EXPECT_TRUE(anim->isInState("S4"));
}
