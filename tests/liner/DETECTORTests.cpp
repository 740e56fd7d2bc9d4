// The water-line detector: one reaction per tag of what enters it, the walker swap, the pressure sound
// levels, and what it does when the scene misses a piece a reaction needs.
#include "../people/WalkerScene.h"
#include "liner/CleanUpPoint.h"
#include "liner/DETECTOR.h"
#include "liner/PressurePoint.h"
#include "liner/SmokeStackControl.h"
#include "people/RopeAnchorWiggle.h"
#include "people/SpawnLifeBoat.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "support/RecordingAudio.h"
#include "world/SplashSpawn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using plat::GameObject;

namespace {

// Each template has its own name, so a copy in the scene can be told from the chair, bag or walker
// it replaces.
const char* kTemplates = R"([
    {"name": "SwimmerTpl", "children": [{"name": "Swimming"}]},
    {"name": "ChairTpl", "children": [{"name": "Floating chair"}]},
    {"name": "BagTpl", "children": [{"name": "Floating bag"}]}])";

const char* kAssets = R"([{"name": "Hiss", "type": "sound", "file": "assets/sounds/smoke_whistle.wav"}])";

// The detector is turned 30 degrees about y, so a copy that takes its rotation can be told from
// one that keeps the original's. The given text becomes the DETECTOR's fields.
std::string detectorObject(const std::string& fields) {
    return R"({"name": "Detector", "tag": "Detector", "rotation": [0, 30, 0], "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "DETECTOR", "fields": {)" +
           fields + "}}]}";
}
// The complete set of fields, used unless a test passes its own. Tests for missing pieces pass a
// shorter or empty string instead.
const std::string kAllTemplates = R"("Swimmer": {"template": "SwimmerTpl"}, "DeckChairfloat": {"template": "ChairTpl"},
    "BAGfloat": {"template": "BagTpl"}, "PRESSUREclip": ["Hiss"])";

struct DetectorScene : test::WalkerScene {
    test::RecordingAudio* audio = nullptr;
    // The objects are written as a comma-separated list without the surrounding brackets, because
    // the detector is put in front of them in the same array.
    explicit DetectorScene(const std::string& objects, const std::string& detectorFields = kAllTemplates)
        : WalkerScene("[" + detectorObject(detectorFields) + ", " + objects + "]", kTemplates, 2, nullptr, kAssets) {
        auto a = std::make_unique<test::RecordingAudio>();
        audio = a.get();
        // The recorder goes in before the first frame, so it is in place when the components
        // start. The world owns it from here on; the audio pointer just looks at it.
        t.world->setAudio(std::move(a));
        frames(1);
    }
    DETECTOR& detector() { return *find("Detector")->getComponent<DETECTOR>(); }
    /// One collider of `name` enters the detector (its `index`th collider when it has several).
    void enter(const std::string& name, std::size_t index = 0) {
        GameObject* o = find(name);
        // A fatal check leaves just this function, not the calling test. A hidden or removed
        // object therefore records a failure and delivers no contact, and the test goes on.
        ASSERT_TRUE(o) << name;
        plat::Contact c;
        c.object = o;
        c.tag = o->tag();
        auto colliders = o->getComponents<plat::Collider>();
        // An object with no collider at that index still enters, with the contact's collider left
        // unset. The tests with bare objects need this.
        if (index < colliders.size()) c.collider = colliders[index];
        t.world->deliverContact(*find("Detector"), plat::ContactEvent::TriggerEnter, c);
    }
    // Counts active objects only, so a hidden original or copy does not add to the number.
    int count(const std::string& name) const {
        int n = 0;
        for (GameObject* o : t.world->sceneObjects())
            if (o->name() == name && o->activeInHierarchy()) ++n;
        return n;
    }
};

} // namespace

TEST(DETECTOR, EachTagHandsItsObjectToTheComponentThatReactsToIt) {
    DetectorScene s(R"(
        {"name": "Splash", "tag": "SPLASH", "components": [{"type": "SplashSpawn"}]},
        {"name": "Cable", "tag": "RopeSnap", "components": [{"type": "BoxCollider"}, {"type": "RopeAnchorWiggle"}]},
        {"name": "Tidy", "tag": "CleanUpPoint", "components": [{"type": "CleanUpPoint"}]},
        {"name": "Funnel", "tag": "ROPE", "components": [{"type": "BoxCollider"}, {"type": "SmokeStackControl"}]},
        {"name": "Jet", "tag": "PRESSURE", "components": [{"type": "PressurePoint"}]},
        {"name": "Stack", "tag": "Stack", "components": [{"type": "BoxCollider"}]},
        {"name": "Boat", "tag": "LifeB", "components": [{"type": "BoxCollider"},
            {"type": "SpawnLifeBoat", "enabled": false, "fields": {"LifeBoatDeploy": {"ref": "float"}}}],
         "children": [{"name": "Float", "id": "float", "active": false}]},
        {"name": "Chair", "tag": "Dchair", "position": [0.1, -0.05, 0.2], "rotation": [0, 80, 0]},
        {"name": "Bag", "tag": "BAG", "position": [0.3, -0.05, 0]},
        {"name": "Rail", "tag": "Untagged", "components": [{"type": "BoxCollider"}]})");
    // The starting level, before any pressure point has entered; the sound level tests build on
    // it.
    EXPECT_FLOAT_EQ(s.detector().Soundlevel, 0.04f);
    // Kept as a reference because the marker hides itself at once and find could not return it
    // later. The reference also turns empty when the object is destroyed, which the last check
    // uses.
    plat::Ref<GameObject> splash = s.find("Splash");
    // All ten enter without a frame between them, so the checks that follow see what each contact
    // does immediately.
    for (const char* name : {"Splash", "Cable", "Tidy", "Funnel", "Jet", "Stack", "Boat", "Chair", "Bag", "Rail"})
        s.enter(name);
    EXPECT_FALSE(splash->activeSelf()) << "the marker fired and hid itself";
    EXPECT_TRUE(s.find("Cable")->getComponent<RopeAnchorWiggle>()->isCallPending(&RopeAnchorWiggle::StartWiggleMove))
        << "the sea reached the cable: its snap is on the way";
    EXPECT_FALSE(s.find("Cable")->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_FALSE(s.find("Tidy")->getComponent<CleanUpPoint>()->Once);
    EXPECT_FALSE(s.find("Funnel")->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_TRUE(s.find("Jet")->getComponent<PressurePoint>()->CheckP);
    EXPECT_FALSE(s.find("Stack")->getComponent<plat::BoxCollider>()->enabled());
    // An untagged object must be left as it is, even though it has a box collider like the ones
    // that get switched off.
    EXPECT_TRUE(s.find("Rail")->getComponent<plat::BoxCollider>()->enabled());
    // The switched-off lowering component is found: the boat is released.
    EXPECT_TRUE(s.find("Float"));
    // The float began as an inactive child of the boat. It is found while the boat is not, so it
    // was both activated and freed from its parent.
    EXPECT_FALSE(s.find("Boat"));
    // Chairs and bags become floating copies at their place, turned as the detector is.
    GameObject* chair = s.find("ChairTpl");
    ASSERT_TRUE(chair);
    EXPECT_NEAR(plat::distance(chair->transform().position(), {0.1f, -0.05f, 0.2f}), 0.f, 1e-6f);
    // The chair itself was turned by 80 degrees; 30 is the detector's angle.
    EXPECT_NEAR(chair->transform().eulerAngles().y, 30.f, 1e-3f);
    EXPECT_TRUE(s.find("BagTpl"));
    // Destroyed objects leave the world as a frame runs, so the originals are looked up after one.
    s.frames(1);
    EXPECT_FALSE(s.find("Chair"));
    EXPECT_FALSE(s.find("Bag"));
    EXPECT_TRUE(splash.get()); // a splash point stays 0.5 s
    s.seconds(0.5);
    EXPECT_FALSE(splash.get());
}

TEST(DETECTOR, TheFunnelCableStartsTheSlowCollapse) {
    DetectorScene s(R"({"name": "Funnel", "tag": "ROPE", "components": [{"type": "BoxCollider"},
        {"type": "SmokeStackControl", "fields": {"smokeStackdestroy": "wreck", "NoDestroy": false}}],
        "children": [{"name": "Wreck", "id": "wreck"}]})");
    EXPECT_FALSE(s.find("Wreck")); // hidden until the collapse
    s.enter("Funnel");
    // The collapse is delayed, so the wreck is looked for only after 12.1 s rather than right
    // after the contact.
    s.seconds(12.1);
    EXPECT_TRUE(s.find("Wreck"));
}

TEST(DETECTOR, WalkersBecomeSwimmersOnceEachAndOtherFiguresAreLeftAlone) {
    // Three figures share the tag MAN. Both carries two walker components and two colliders, Crew
    // has its tagged body two levels below the walker, and Ragdoll has no walker component at all.
    // The search must climb past the direct parent, and the tag alone must not be enough for a
    // swap.
    DetectorScene s(R"({"name": "Norvessa3", "children": [
        {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
        {"name": "Both", "position": [0.05, 0, 0], "components": [{"type": "PassangerMove"}, {"type": "SmartCurvedMover"}],
         "children": [{"name": "Both.Man", "tag": "MAN", "components": [{"type": "BoxCollider"}, {"type": "BoxCollider"}]}]},
        {"name": "Crew", "components": [{"type": "SmartCurvedMover", "fields": {"DontMove": true}}],
         "children": [{"name": "Hips", "children": [{"name": "Crew.Man", "tag": "MAN", "components": [{"type": "BoxCollider"}]}]}]},
        {"name": "Ragdoll", "children": [{"name": "Ragdoll.Man", "tag": "MAN", "components": [{"type": "BoxCollider"}]}]}]})");
    // Two colliders of one walker in one step, then its other walker kind's look-up: one swimmer.
    s.enter("Both.Man", 0);
    s.enter("Both.Man", 1);
    s.enter("Crew.Man");
    s.enter("Ragdoll.Man");
    // One swimmer for Both and one for Crew; the three contacts with walkers must not give three.
    EXPECT_EQ(s.count("SwimmerTpl"), 2);
    s.frames(1);
    EXPECT_FALSE(s.find("Both"));
    EXPECT_FALSE(s.find("Crew"));
    EXPECT_TRUE(s.find("Ragdoll"));
    // Counted again after the frame, in case a second swimmer comes late.
    EXPECT_EQ(s.count("SwimmerTpl"), 2);
}

TEST(DETECTOR, ChairsAndBagsWithSeveralCollidersAreCopiedOnce) {
    DetectorScene s(
        R"({"name": "Chair", "tag": "Dchair", "components": [{"type": "BoxCollider"}, {"type": "BoxCollider"}]},
                       {"name": "Bag", "tag": "BAG", "components": [{"type": "BoxCollider"}, {"type": "SphereCollider"}]})");
    s.enter("Chair", 0);
    // No frame has run since the first contact, so the original may still be in the world. The
    // repeat has to be recognised by something other than the chair being gone, or there would be
    // two copies.
    s.enter("Chair", 1);
    s.enter("Bag", 0);
    // The second collider is of another type, which must make no difference to the count.
    s.enter("Bag", 1);
    EXPECT_EQ(s.count("ChairTpl"), 1);
    EXPECT_EQ(s.count("BagTpl"), 1);
}

TEST(DETECTOR, EachOfTheFirstFourPressurePointsRaisesTheSoundTwiceThenOnce) {
    DetectorScene s(
        R"({"name": "Jet", "tag": "PRESSURE", "position": [1, 2, 3], "components": [{"type": "PressurePoint"}]})");
    // The first four entries add 0.005 + 0.0025 = 0.0075 each, from 0.04 to 0.07. From the fifth
    // on just 0.0025 is added: 0.0725, then 0.075.
    const float expected[] = {0.0475f, 0.055f, 0.0625f, 0.07f, 0.0725f, 0.075f};
    for (float level : expected) {
        // The same point enters six times, so it is entries that are counted, not different
        // points.
        s.enter("Jet");
        EXPECT_NEAR(s.detector().Soundlevel, level, 1e-6f);
        ASSERT_FALSE(s.audio->plays.empty());
        // The volume equals the level after the raise, so the level is changed before the sound is
        // played.
        EXPECT_NEAR(s.audio->plays.back().settings.volume, level, 1e-6f);
    }
    EXPECT_EQ(s.audio->plays.size(), 6u);
}

TEST(DETECTOR, WithoutPressureClipsThePointIsStillSetAndTheLevelStays) {
    DetectorScene s(R"({"name": "Jet", "tag": "PRESSURE", "components": [{"type": "PressurePoint"}]},
                       {"name": "Plain", "tag": "PRESSURE"})",
                    R"("Swimmer": {"template": "SwimmerTpl"})");
    s.enter("Jet");
    // This object has the tag but no PressurePoint, and no clips are set either; the contact must
    // pass without effect.
    s.enter("Plain");
    EXPECT_TRUE(s.find("Jet")->getComponent<PressurePoint>()->CheckP);
    EXPECT_FLOAT_EQ(s.detector().Soundlevel, 0.04f);
    EXPECT_TRUE(s.audio->plays.empty());
}

// Each object lacks something its reaction needs, and the detector has no templates. A contact
// must then log what is missing and leave the original in place, since removing a chair or walker
// without a copy would make it vanish.
TEST(DETECTOR, AMissingPieceIsReportedAndSkippedAndAMissingTemplateKeepsTheOriginal) {
    DetectorScene s(R"({"name": "Norvessa3", "children": [{"name": "Door", "tag": "Doors"},
        {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
        {"name": "Walker", "components": [{"type": "PassangerMove"}],
         "children": [{"name": "Walker.Man", "tag": "MAN", "components": [{"type": "BoxCollider"}]}]}]},
        {"name": "Cable", "tag": "RopeSnap"}, {"name": "Tidy", "tag": "CleanUpPoint"},
        {"name": "Funnel", "tag": "ROPE", "components": [{"type": "SmokeStackControl"}]},
        {"name": "Stack", "tag": "Stack"}, {"name": "Boat", "tag": "LifeB"},
        {"name": "Chair", "tag": "Dchair"}, {"name": "Bag", "tag": "BAG"})",
                    "");
    // Most of these have no collider, so their contacts arrive without one.
    for (const char* name : {"Walker.Man", "Cable", "Tidy", "Funnel", "Stack", "Boat", "Chair", "Bag"}) s.enter(name);
    s.frames(1);
    for (const char* name : {"Walker", "Chair", "Bag", "Boat"}) EXPECT_TRUE(s.find(name)) << name;
    EXPECT_EQ(s.warnings("no Swimmer template"), 1);
    EXPECT_EQ(s.warnings("no DeckChairfloat template"), 1);
    EXPECT_EQ(s.warnings("no BAGfloat template"), 1);
    // The cable lacks both its component and its box collider and gives one warning for each, so
    // the first missing piece does not end the check for the second.
    EXPECT_EQ(s.warnings("has no RopeAnchorWiggle"), 1);
    EXPECT_EQ(s.warnings("RopeSnap object Cable has no box collider"), 1);
    EXPECT_EQ(s.warnings("has no CleanUpPoint"), 1);
    // The funnel does have its SmokeStackControl; just the collider is missing, and that alone is
    // reported.
    EXPECT_EQ(s.warnings("ROPE object Funnel has no box collider"), 1);
    EXPECT_EQ(s.warnings("Stack object Stack has no box collider"), 1);
    EXPECT_EQ(s.warnings("has no SpawnLifeBoat"), 1);
    // The walker is swapped once the template is there.
    s.detector().Swimmer = s.t.world->findTemplate("SwimmerTpl");
    // The earlier failed attempt must not have marked this walker as already swapped, or the
    // second contact would be ignored.
    s.enter("Walker.Man");
    s.frames(1);
    EXPECT_FALSE(s.find("Walker"));
}
