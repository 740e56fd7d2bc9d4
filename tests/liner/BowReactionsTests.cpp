// What the liner's bow does to floes, cracks, underwater ice and mines.
#include "gameflow/MenuNorvessa.h"
#include "liner/CollisionReact.h"
#include "liner/CrackIce.h"
#include "liner/MineHit.h"
#include "liner/SINKcontrol.h"
#include "liner/SubIce.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {

// Holds a world with just the liner's bow in it. Tests add their own targets and report contacts
// by hand, so no physics overlap is needed for a hit.
struct Bow {
    test::GameWorld t;
    GameObject* bow = nullptr;
    Bow() {
        bow = &t.world->createObject("HullNorvess.Front.Collider");
        bow->setTag("Fcollider");
    }
    // Delivers the contact to the target with the bow as the other party. The tag travels
    // separately in the contact, so a test can pass a foreign one such as "ICE" while the object
    // stays the same.
    void touch(GameObject& target, const char* tag = "Fcollider") {
        plat::Contact c;
        c.object = bow;
        c.tag = tag;
        t.world->deliverContact(target, plat::ContactEvent::TriggerEnter, c);
    }
    // Adding 0.5 rounds to the nearest whole frame; a product such as 1.7 * 60 could otherwise
    // fall just below 102 and lose a frame.
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
};

} // namespace

TEST(CollisionReact, AFloeIsPushedAwayFromTheBowOnceAndDriftsToAStop) {
    Bow b;
    GameObject& floe = b.t.world->createObject("Floe");
    floe.transform().setPosition({0.f, 0.f, 1.f});
    floe.addComponent<plat::BoxCollider>().isTrigger = true;
    auto& react = floe.addComponent<CollisionReact>();
    react.RotateAmount = 0.5f;
    b.t.frames(1);
    b.touch(floe, "ICE");
    EXPECT_TRUE(react.Once) << "only the bow's own tag counts";
    b.touch(floe);
    EXPECT_FALSE(react.Once);
    EXPECT_FALSE(floe.getComponent<plat::BoxCollider>()->enabled());
    // The bow is at the origin and the floe at z = 1, so the push away from the bow points along
    // +z with a speed of 5.
    EXPECT_NEAR(react.moveVelocity.z, 5.f, 1e-4f);
    b.t.frames(1);
    // One frame of drag: exp(-2.2 / 60) is about 0.964, so the speed is multiplied by 1 - (0.994 -
    // 0.964) = 0.97 and drops from 5 to about 4.85.
    EXPECT_NEAR(glm::length(react.moveVelocity), 5.f * (1.f - (0.994f - std::exp(-2.2f / 60.f))), 1e-3f);
    const float afterOne = floe.transform().position().z;
    b.touch(floe); // later contacts do nothing
    // A second push would have set the speed back to 5.
    EXPECT_LT(glm::length(react.moveVelocity), 5.f);
    b.seconds(7);
    EXPECT_FALSE(react.enabled()) << "switched off 7 s after the hit";
    EXPECT_GT(floe.transform().position().z, afterOne + 0.5f);
    const float rest = floe.transform().position().z;
    b.seconds(2);
    EXPECT_FLOAT_EQ(floe.transform().position().z, rest);
}

TEST(CollisionReact, ABowStraightAboveLeavesTheFloesRotationAlone) {
    Bow b;
    // With the bow directly overhead the offset has no horizontal part. Normalising such a zero
    // vector gives NaN, which would spread into the floe's rotation; the expected result is no
    // push and no turn.
    b.bow->transform().setPosition({0.f, 1.f, 0.f});
    GameObject& floe = b.t.world->createObject("Floe");
    auto& react = floe.addComponent<CollisionReact>();
    react.RotateAmount = 1.f;
    b.t.frames(1);
    b.touch(floe);
    b.seconds(1);
    const plat::Quat q = floe.transform().rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
    // The absolute value is compared because q and -q describe the same rotation.
    EXPECT_NEAR(std::abs(q.w), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(glm::length(react.moveVelocity), 0.f);
}

TEST(CollisionReact, ASinkingFloeAfterTheSinkingHasStartedStartsNothingNew) {
    Bow b;
    GameObject& liner = b.t.world->createObject("Norvessa3");
    auto& sink = liner.addComponent<SINKcontrol>();
    GameObject& floe = b.t.world->createObject("Floe");
    auto& react = floe.addComponent<CollisionReact>();
    // This flag ties the floe to the liner's sinking, so there are two possible causes for one
    // sinking: the direct StartSink call and the bow's contact.
    react.SINKship = true;
    b.t.frames(1);
    sink.StartSink(); // an iceberg came first
    b.seconds(5);
    b.touch(floe);
    b.seconds(16); // the first chain's wake fade (20 s) has run; a second chain's (25 s) would still wait
    EXPECT_TRUE(sink.Sinking);
    EXPECT_FALSE(sink.isCallPending(&SINKcontrol::FadeWake)) << "no second 320 s chain";
}

TEST(MineHit, TheBowSetsOffAMineAndTheMissionFailsTwoSecondsLater) {
    Bow b;
    GameObject& hud = b.t.world->createObject("TOUCH CONTROLER" + std::string(37, '.'));
    // The menu is not handed to the mine anywhere in this test; the mine has to reach it by itself
    // to fail the mission.
    auto& menu = hud.addComponent<MenuNorvessa>();
    GameObject& panel = b.t.world->createObject("MISSION FAILED");
    panel.setActive(false);
    menu.MissionFAILED = &panel;
    GameObject& mine = b.t.world->createObject("Mine");
    auto& hit = mine.addComponent<MineHit>();
    GameObject& model = b.t.world->createObject("Model", &mine.transform());
    hit.MINEAIN = &model;
    b.t.frames(1);
    b.touch(mine);
    b.seconds(0.2);
    EXPECT_FALSE(hit.MINEAIN) << "the model goes after 0.1 s";
    // 0.2 + 1.7 = 1.9 s after the hit the panel must still be hidden; the next 0.2 s cross the 2 s
    // mark.
    b.seconds(1.7);
    EXPECT_FALSE(panel.activeSelf());
    b.seconds(0.2);
    EXPECT_TRUE(panel.activeSelf());
    // 700 frames are about 11.7 s of real time, or 0.117 s of game time at that scale, enough to
    // pass the 0.1 s.
    b.t.frames(700); // the mission-failed panel froze play at 0.01: 0.1 game seconds take 10 s
    EXPECT_FALSE(b.t.world->find("Mine"));
}

TEST(BowReactions, CracksPlayAndUnderwaterIceShowsAndStays) {
    Bow b;
    GameObject& crack = b.t.world->createObject("Crack");
    auto& anim = crack.addComponent<plat::Animator>();
    crack.addComponent<CrackIce>();
    GameObject& trigger = b.t.world->createObject("SubIce");
    GameObject& bits = b.t.world->createObject("Bits", &trigger.transform());
    trigger.addComponent<SubIce>().SubIceBits = &bits;
    b.t.frames(1);
    // The animator was added enabled, so it is CrackIce that switches it off at the start and
    // holds the animation back until the bow arrives.
    EXPECT_FALSE(anim.enabled());
    b.touch(crack);
    EXPECT_TRUE(anim.enabled());
    b.seconds(0.6);
    EXPECT_FALSE(bits.activeSelf()) << "hidden 0.5 s after the start";
    b.touch(trigger);
    b.seconds(0.1);
    EXPECT_TRUE(bits.activeSelf());
    // The pieces must leave their parent before the trigger object is removed, since destroying a
    // parent takes its children with it.
    EXPECT_EQ(bits.parent(), nullptr);
    EXPECT_FALSE(b.t.world->find("SubIce"));
}
