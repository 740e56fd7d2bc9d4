// The animator: curve values at a time, restarts, the disabled pose, events, parameters and transitions,
// and the scene declarations of clips and controllers.
#include "support/TestWorld.h"

#include "platform/Animator.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/PlatformTypes.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

using plat::Animator;
using plat::GameObject;

namespace {

/// A hull with a lamp child; its animator's controller has a rising state, a looping blink with an event,
/// and a door that opens on a bool and closes on a trigger.
constexpr const char* kScene = R"({
  "assets": [
    {"name": "Rise", "type": "animation", "length": 2, "curves": [
      {"property": "localPosition.y", "keys": [[0, 0], [2, 4]], "interpolation": "linear"},
      {"property": "localEulerAngles.y", "keys": [[0, 0], [2, 90]], "interpolation": "linear"},
      {"path": "Lamp", "property": "localScale.x", "keys": [[0, 1], [1, 0]]}]},
    {"name": "Blink", "type": "animation", "length": 1, "loop": true,
     "curves": [{"path": "Lamp", "property": "active", "keys": [[0, 1], [0.5, 0]], "interpolation": "step"},
                {"path": "Lamp", "property": "material._BaseColor.a", "keys": [[0, 1], [1, 0]], "interpolation": "linear"}],
     "events": [{"time": 0.25, "op": "Bump"}]},
    {"name": "Hull", "type": "animator", "defaultState": "Idle",
     "parameters": [{"name": "Open", "type": "bool"}, {"name": "Shut", "type": "trigger"},
                    {"name": "Level", "type": "int", "default": 2}],
     "states": [{"name": "Idle"}, {"name": "Rise", "clip": "Rise"}, {"name": "Blink", "clip": "Blink"},
                {"name": "Open", "clip": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]],
                                                                   "interpolation": "linear"}]}}],
     "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"parameter": "Open"}]},
                     {"from": "Open", "to": "Idle", "conditions": [{"parameter": "Shut"}]},
                     {"from": "Rise", "to": "Idle", "exitTime": 1},
                     {"from": "any", "to": "Blink", "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 5}]}]}
  ],
  "objects": [{"name": "Hull", "components": [
      {"type": "Animator", "fields": {"controller": "Hull", "clips": ["Rise", "Blink"]}}, {"type": "Probe"}],
    "children": [{"name": "Lamp", "components": [{"type": "MeshRenderer"}]}]}]
})";

/// A test world that knows the renderers and the animator.
struct AnimatedWorld : test::TestWorld {
    // Both registrations have to come before a scene is loaded, since loading looks up the
    // component types and the asset decoders by name.
    AnimatedWorld() {
        plat::registerRenderTypes(types, world->sceneLibrary().decoders());
        plat::registerEffectsTypes(types, world->sceneLibrary().decoders());
    }
};

// Loads the hull scene afresh for each test. The pointers belong to the world in t, so they hold
// only as long as a test does not destroy their objects.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        std::string error;
        EXPECT_TRUE(t.loadText(kScene, &error)) << error;
        hull = t.world->find("Hull");
        anim = hull->getComponent<Animator>();
        lamp = t.world->find("Lamp");
    }
    AnimatedWorld t;
    GameObject* hull = nullptr;
    GameObject* lamp = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StateCurveValuesAtATime) {
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->play("Rise");
    anim->update(0.5f);
    // The height rises by 4 over 2 s, so 0.5 s gives 1; the turn of 90 degrees gives 22.5 in the
    // same time.
    EXPECT_NEAR(hull->transform().localPosition().y, 1.f, 1e-5);
    EXPECT_NEAR(hull->transform().localEulerAngles().y, 22.5f, 1e-3);
    // The lamp's scale keys have flat tangents: eased, 3t^2 - 2t^3 of the way at t = 0.5.
    EXPECT_NEAR(lamp->transform().localScale().x, 0.5f, 1e-5);
    anim->update(0.25f);
    // The state is now at 0.75 s: 3 * 0.5625 - 2 * 0.421875 = 0.84375 of the way from 1 to 0,
    // which leaves a scale of 0.15625.
    EXPECT_NEAR(lamp->transform().localScale().x, 1.f - (3 * 0.5625f - 2 * 0.421875f), 1e-5);
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.75f);
}

TEST_F(AnimatorTest, SecondPlayRestartsAndSpeedScalesTime) {
    anim->play("Rise");
    anim->update(1.f);
    EXPECT_NEAR(hull->transform().localPosition().y, 2.f, 1e-5);
    anim->play("Rise");
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.f);
    EXPECT_NEAR(hull->transform().localPosition().y, 0.f, 1e-5) << "play applies the first pose at once";
    anim->speed = 2.f;
    t.frames(15);
    // Fifteen frames of 1/60 s are a quarter of a second, doubled by the speed to 0.5 s of state
    // time.
    EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-4);
    EXPECT_NEAR(hull->transform().localPosition().y, 1.f, 1e-3);

    // An unknown name is logged and the running state is left alone.
    anim->play("Nowhere");
    EXPECT_EQ(anim->currentStateName(), "Rise");
    EXPECT_TRUE(t.log.contains("no state 'Nowhere'"));
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsPoseAndResumes) {
    anim->play("Rise");
    t.frames(30);
    float y = hull->transform().localPosition().y;
    EXPECT_NEAR(y, 1.f, 1e-3);
    anim->setEnabled(false);
    t.frames(30);
    EXPECT_FLOAT_EQ(hull->transform().localPosition().y, y);
    // The state time stands still along with the pose. That is why the 30 frames after switching
    // on again end at 1 s and a height of 2, not at 1.5 s and 3.
    EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-4);
    anim->setEnabled(true);
    t.frames(30);
    EXPECT_NEAR(hull->transform().localPosition().y, 2.f, 1e-3) << "goes on from where it was";
}

TEST_F(AnimatorTest, NonLoopingStateHoldsItsLastPoseAndLeavesAtItsExitTime) {
    anim->play("Rise");
    anim->update(1.9f);
    EXPECT_EQ(anim->currentStateName(), "Rise");
    // The exit time counts in clip lengths, so 1 means the full 2 s. This step goes to 2.4 s and
    // therefore holds the last pose and takes the transition to Idle.
    anim->update(0.5f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_NEAR(hull->transform().localPosition().y, 4.f, 1e-5) << "an empty state leaves the pose alone";
}

TEST_F(AnimatorTest, HeldPoseIsWrittenAgainWhenMovedAndNewTargetsAreFound) {
    anim->play("Open");
    // The clip is 1 s long and does not loop, so from here on the state holds its last pose.
    anim->update(1.5f);
    EXPECT_FLOAT_EQ(hull->transform().localPosition().x, 1.f);
    // Something else moves the held object: the next update puts the clip's pose back.
    hull->transform().setLocalPosition({5.f, 0.f, 0.f});
    anim->update(0.1f);
    EXPECT_FLOAT_EQ(hull->transform().localPosition().x, 1.f);

    // A bound child replaced by a new one of the same name is animated in its place.
    anim->play("Rise");
    anim->update(0.5f);
    t.world->destroy(lamp);
    // The old lamp has to be gone before the new one is made, so that the path leads to one object
    // only. The frame also moves the animator on by 1/60 s.
    t.frames(1); // gone at the end of the frame
    GameObject& fresh = t.world->createObject("Lamp", &hull->transform());
    // Takes off the 1/60 s already spent in the frame above, so the state lands on 0.75 s and the
    // scale on 0.15625.
    anim->update(0.25f - 1.f / 60.f);
    EXPECT_NEAR(fresh.transform().localScale().x, 1.f - (3 * 0.5625f - 2 * 0.421875f), 1e-5);
}

// The event at 0.25 s fires once in each pass of the 1 s loop, and the lamp's step curve switches
// it off for the second half of the pass.
TEST_F(AnimatorTest, EventsCallOperationsEachPassAndActiveFlagsFollowTheClip) {
    auto* probe = hull->getComponent<test::Probe>();
    anim->play("Blink");
    anim->update(0.2f);
    EXPECT_EQ(probe->Count, 0);
    EXPECT_TRUE(lamp->activeSelf());
    anim->update(0.1f);
    EXPECT_EQ(probe->Count, 1);
    anim->update(0.3f);
    EXPECT_FALSE(lamp->activeSelf());
    // Goes from 0.6 s to 2.4 s, over the event at 1.25 s and 2.25 s. The pass then stands at 0.4
    // s, before the key at 0.5, so the lamp is on again.
    anim->update(1.8f); // two more passes of the event in one step
    EXPECT_EQ(probe->Count, 3);
    EXPECT_TRUE(lamp->activeSelf());

    const auto& mats = anim->materialValues();
    ASSERT_EQ(mats.size(), 1u);
    EXPECT_EQ(mats[0].path, "Lamp");
    // The clip's "material._BaseColor.a" is split into the property name and the channel, which
    // fades from 1 to 0 and is at 0.6 here.
    EXPECT_EQ(mats[0].property, "_BaseColor");
    EXPECT_TRUE(mats[0].isColor);
    EXPECT_NEAR(mats[0].color.a, 0.6f, 1e-4);
    auto block = lamp->getComponent<plat::MeshRenderer>()->propertyBlock().color("_BaseColor");
    ASSERT_TRUE(block) << "material values reach the target's renderer";
    EXPECT_NEAR(block->a, 0.6f, 1e-4);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLogged) {
    // Has to come before the message is logged, because the log watch fails a test on a warning it
    // was not told to expect.
    t.watch.allow("has no receiver");
    hull->getComponent<test::Probe>()->setEnabled(false); // disabled components still receive events
    anim->play("Blink");
    anim->update(0.3f);
    EXPECT_EQ(hull->getComponent<test::Probe>()->Count, 1);
    t.world->destroy(hull->getComponent<test::Probe>());
    // Destroyed components go at the end of the frame; until then the probe could still receive
    // the event.
    t.frames(1);
    anim->play("Blink");
    anim->update(0.3f);
    EXPECT_TRUE(t.log.contains("event 'Bump' has no receiver"));
}

TEST(AnimatorEvents, AStatePlayedByAnEventStartsAfreshEvenWhenItIsTheSameOne) {
    // The Flare clip's event plays Burn on the same animator; Burn's event at 0 belongs to its first step,
    // as when it is played from outside. Spin's event plays Spin again.
    AnimatedWorld t;
    std::string error;
    ASSERT_TRUE(t.loadText(R"({
  "assets": [
    {"name": "Flare", "type": "animation", "length": 1, "events": [{"time": 0.5, "op": "Play", "arg": "Burn"}]},
    {"name": "Burn", "type": "animation", "length": 1, "events": [{"time": 0, "op": "Bump"}]},
    {"name": "Spin", "type": "animation", "length": 1, "loop": true,
     "events": [{"time": 0.25, "op": "Play", "arg": "Spin"}, {"time": 0.75, "op": "Bump"}]}],
  "objects": [{"name": "Rocket", "components": [
      {"type": "Animator", "fields": {"clips": ["Flare", "Burn", "Spin"]}}, {"type": "Probe"}]}]
})",
                           &error))
        << error;
    auto* anim = t.world->find("Rocket")->getComponent<Animator>();
    auto* probe = t.world->find("Rocket")->getComponent<test::Probe>();
    anim->play("Burn");
    anim->update(0.1f);
    ASSERT_EQ(probe->Count, 1) << "played from outside";
    anim->play("Flare");
    // Passes Flare's event at 0.5 s, which plays Burn. The 0.1 s left of the step is not given to
    // Burn, so its event at 0 waits for the next update.
    anim->update(0.6f);
    EXPECT_TRUE(anim->isInState("Burn"));
    EXPECT_EQ(probe->Count, 1) << "Burn has not stepped yet";
    anim->update(0.1f);
    EXPECT_EQ(probe->Count, 2) << "played by an event";
    // Burn does not loop, so its event at 0 must not fire a second time.
    anim->update(0.1f);
    EXPECT_EQ(probe->Count, 2);

    // Spin restarts itself at 0.25: its event at 0.75 belongs to a pass that no longer runs.
    anim->play("Spin");
    // One step long enough to reach both events. The one at 0.25 s plays Spin again, which drops
    // the rest of the step: the time ends at 0 and the later event does not fire.
    anim->update(1.f);
    EXPECT_EQ(probe->Count, 2);
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.f);
}

// The first event lies a thousand million passes before the 1 s loop, so going through its passes
// one at a time would hardly end. It has to be skipped with a message, without holding up the
// other event.
TEST(AnimatorEvents, ALoopEventTooManyLoopsAwayIsSkippedNotCountedForEver) {
    AnimatedWorld t;
    std::string error;
    ASSERT_TRUE(t.loadText(R"({
  "assets": [{"name": "Sway", "type": "animation", "length": 1, "loop": true,
              "events": [{"time": -1e9, "op": "Bump"}, {"time": 0.5, "op": "Bump"}]}],
  "objects": [{"name": "Mast", "components": [{"type": "Animator", "fields": {"clips": ["Sway"]}}, {"type": "Probe"}]}]
})",
                           &error))
        << error;
    auto* anim = t.world->find("Mast")->getComponent<Animator>();
    anim->play("Sway");
    anim->update(0.6f);
    // The updates end at 0.6 s and 1.6 s, each going over the event at 0.5 s of its pass once.
    anim->update(1.f);
    EXPECT_EQ(t.world->find("Mast")->getComponent<test::Probe>()->Count, 2) << "the other event still fires";
    EXPECT_TRUE(t.log.contains("event 'Bump' at -1000000000.000000 s lies too many loops away; skipped"));
}

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    EXPECT_EQ(anim->getInteger("Level"), 2);
    // Level starts at 2 and the transition from any state needs more than 5, so the animator stays
    // in Idle.
    t.frames(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setBool("Open", true);
    t.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Open");
    t.frames(30);
    // Thirty frames after the change give 0.5 s, so the frame that took the transition added no
    // time of its own to the new state.
    EXPECT_NEAR(hull->transform().localPosition().x, 0.5f, 1e-3);

    // Cleared before the trigger is set, because in Idle an Open that is still true would lead
    // straight back to the Open state.
    anim->setBool("Open", false);
    anim->setTrigger("Shut");
    t.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->getBool("Shut")) << "a trigger is used up by its transition";

    anim->setInteger("Level", 6);
    t.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Blink");
    // Level is still 6, so the condition holds in each of these frames. Entering Blink again each
    // time would keep its clip at the start.
    t.frames(5);
    EXPECT_EQ(anim->currentStateName(), "Blink") << "an any-state transition does not re-enter its target";

    // Setting an undeclared parameter only logs a message.
    anim->setFloat("Missing", 1.f);
    EXPECT_TRUE(t.log.contains("parameter 'Missing' does not exist"));
}

TEST_F(AnimatorTest, AStateWhoseClipIsMissingSaysSoOnce) {
    // The controller's state refers to its clip by name, so taking the clip off the animator's
    // list leaves a state with nothing to play.
    std::erase_if(anim->clips, [](const auto& c) { return c && c->name == "Blink"; });
    anim->play("Blink");
    anim->update(0.3f);
    // The second play must not repeat the message, and the state is entered both times even
    // without its clip.
    anim->play("Blink");
    EXPECT_TRUE(anim->isInState("Blink"));
    EXPECT_EQ(hull->getComponent<test::Probe>()->Count, 0);
    std::size_t said = 0;
    // The comparison counts as 0 or 1, so this adds up the matching lines.
    for (const auto& line : t.lines())
        said += line.find("state 'Blink' plays clip 'Blink', which is not among its clips") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

// The original is in Rise when it is copied. The running state is not copied with the object; the
// controller's default applies to the copy.
TEST_F(AnimatorTest, CopiesStartFromTheDefaultState) {
    anim->play("Rise");
    GameObject* copy = t.world->instantiate(*hull);
    EXPECT_EQ(copy->getComponent<Animator>()->currentStateName(), "Idle");
}

// Each asset breaks one rule: an unknown property, an unknown axis, a misspelled key, a missing
// target state, an undeclared parameter, or a default state that does not exist. The load has to
// fail as a whole and the error has to say which rule it was.
TEST(AnimatorScene, BadDeclarationsAreRefused) {
    test::TestWorld t;
    t.watch.allow("Scene refused");
    plat::registerEffectsTypes(t.types, t.world->sceneLibrary().decoders());
    struct Case {
        const char* asset;
        const char* message;
    } cases[] = {
        {R"({"name": "A", "type": "animation", "curves": [{"property": "colour", "keys": [[0, 1]]}]})",
         "cannot animate"},
        {R"({"name": "A", "type": "animation", "curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})",
         ".x, .y or .z"},
        {R"({"name": "A", "type": "animation", "lenght": 2})", "unknown key 'lenght'"},
        {R"({"name": "A", "type": "animator", "states": [{"name": "S"}], "transitions": [{"to": "T"}]})",
         "does not have"},
        {R"({"name": "A", "type": "animator", "states": [{"name": "S"}],
             "transitions": [{"to": "S", "conditions": [{"parameter": "P"}]}]})",
         "undeclared parameter 'P'"},
        {R"({"name": "A", "type": "animator", "defaultState": "X", "states": [{"name": "S"}]})", "names no state"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message from an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(t.loadText(std::string(R"({"assets": [)") + c.asset + "]}", &error)) << c.asset;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AnimatorScene, ClipsWithoutControllerAreStatesOfTheirOwnName) {
    test::TestWorld t;
    plat::registerEffectsTypes(t.types, t.world->sceneLibrary().decoders());
    ASSERT_TRUE(t.loadText(R"({
      "assets": [{"name": "POWERdip", "type": "animation", "curves": [{"property": "localScale.y", "keys": [[0, 1], [1, 3]],
                  "interpolation": "linear"}]}],
      "objects": [{"name": "NorvessaHULL", "components": [{"type": "Animator", "fields": {"clips": ["POWERdip"]}}]}]})"));
    GameObject* hull = t.world->find("NorvessaHULL");
    auto* anim = hull->getComponent<Animator>();
    // Without a controller there is no default state, so nothing plays until a clip is asked for
    // by name.
    EXPECT_EQ(anim->currentStateName(), "");
    anim->play("POWERdip");
    t.frames(30);
    // Half a second of a 1 s clip takes the scale half way from 1 to 3.
    EXPECT_NEAR(hull->transform().localScale().y, 2.f, 1e-3);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-3) << "the length defaults to the last key";
}

} // namespace

// A caller that sets a parameter and needs the new state before the next frame can use evaluate().
// It checks the transitions and applies the new state's first pose, but the state time stays at 0.
TEST_F(AnimatorTest, EvaluateTakesADueTransitionAtOnceWithoutAdvancingTime) {
    t.frames(1);
    ASSERT_TRUE(anim->isInState("Idle"));
    anim->setBool("Open", true);
    anim->update(0.f); // a zero step alone leaves the state as it is
    EXPECT_TRUE(anim->isInState("Idle"));
    anim->evaluate();
    EXPECT_TRUE(anim->isInState("Open"));
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.f);
    EXPECT_FLOAT_EQ(hull->transform().localPosition().x, 0.f); // the new state's first pose
}
