// The aircraft spawner and its aircraft: the two far ends, the copies and their removal, the fly-over sound,
// the straight flight, and the flying shadow's setting and throttle.
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/EffectsWorld.h"
#include "world/ChangePos.h"
#include "world/DestroyObjectTimer.h"
#include "world/FlyShaddow.h"
#include "world/PlaneController.h"

#include <gtest/gtest.h>

#include <cmath>

using plat::Vec3;

namespace {
// Builds the aircraft that the spawner copies. It is detached and registered as a template, so the
// counts of "Aircraft" in these tests see the copies and not this object. With withLifetime the
// copies carry their own timer of 10 s; without it they have none, and the spawner's
// kPlaneLifetime has to end them.
plat::GameObject& planeTemplate(test::EffectsWorld& t, bool withLifetime) {
    plat::GameObject& p = t.world->createDetached("Aircraft");
    t.world->addTemplate(&p);
    p.addComponent<PlaneController>().s = 1.f;
    if (withLifetime) p.addComponent<DestroyObjectTimer>().DeleteTime = 10.f;
    return p;
}
} // namespace

TEST(ChangePos, JumpsBetweenTheFarEndsAndItsAircraftGoAfterTheirLifetime) {
    for (bool ownLifetime : {false, true}) {
        test::EffectsWorld t;
        plat::GameObject& tmpl = planeTemplate(t, ownLifetime);
        plat::GameObject& o = t.object("AIRCRAFT.SPAWNER");
        auto& c = o.addComponent<ChangePos>();
        c.planeTemplate = &tmpl;
        o.setActive(true);
        // The first frame runs the spawner's start, which puts it at one of the two ends. The test
        // takes the absolute z because it does not depend on which one.
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_FLOAT_EQ(o.transform().position().y, 26.f);
        EXPECT_FLOAT_EQ(std::abs(o.transform().position().z), 90.f);
        EXPECT_TRUE(c.isCallPending(&ChangePos::Swith1));
        // Drops what the start has queued, so that only the two calls made by hand move the
        // spawner: the first lands on z = 90, the second on z = -90.
        c.cancelAllCalls();
        c.Swith1();
        EXPECT_FLOAT_EQ(o.transform().position().z, 90.f);
        c.Swith1();
        EXPECT_FLOAT_EQ(o.transform().position().z, -90.f);
        EXPECT_FLOAT_EQ(o.transform().position().y, 26.f);
        EXPECT_LT(o.transform().position().x, 90.f);
        EXPECT_GE(o.transform().position().x, -90.f);
        // Each Swith1 queues further work. Left pending, these two calls could add aircraft during
        // the long wait and spoil the count of 2.
        c.cancelCalls(&ChangePos::Swith1);
        c.cancelCalls(&ChangePos::SpawnSecondPlane);
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_EQ(t.count("Aircraft"), 2);
        // The aircraft's own timer wins over the spawner's default. With 10 s, both copies are
        // still there at about 9.9 s and gone at about 10.1 s.
        const double life = ownLifetime ? 10.0 : ChangePos::kPlaneLifetime;
        t.seconds(life - 0.1);
        EXPECT_EQ(t.count("Aircraft"), 2) << ownLifetime;
        t.seconds(0.2);
        EXPECT_EQ(t.count("Aircraft"), 0) << ownLifetime;
    }
}

// The aircraft here live for 10 s, so they are long gone when the sound falls due: the sound hangs
// on the spawner's own pending call, not on the aircraft.
TEST(ChangePos, TheFlyOverSoundFollowsEachFirstAircraftBy78SecondsAtTheViewer) {
    test::EffectsWorld t;
    plat::GameObject& tmpl = planeTemplate(t, true);
    plat::GameObject& viewer = t.world->createObject("Viewer");
    viewer.transform().setPosition({1, 2, 3});
    plat::GameObject& o = t.object("AIRCRAFT.SPAWNER");
    auto& c = o.addComponent<ChangePos>();
    c.planeTemplate = &tmpl;
    c.Player = viewer.transform();
    c.playsound = {std::make_shared<plat::AudioClip>()};
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    c.cancelAllCalls();
    c.Swith1();
    // Cancelled by name, because cancelAllCalls would also remove the pending PlaySound that this
    // test waits for.
    c.cancelCalls(&ChangePos::Swith1);
    c.cancelCalls(&ChangePos::SpawnSecondPlane);
    t.seconds(77.9);
    EXPECT_TRUE(t.audio->plays.empty());
    t.seconds(0.2);
    ASSERT_EQ(t.audio->plays.size(), 1u);
    EXPECT_EQ(t.audio->plays[0].settings.position, Vec3(1, 2, 3));
    EXPECT_GE(t.audio->plays[0].settings.volume, 0.2f);
    EXPECT_LE(t.audio->plays[0].settings.volume, 0.8f);

    c.planeTemplate = nullptr; // without a template nothing is made and no sound is due
    c.Swith1();
    c.cancelCalls(&ChangePos::Swith1);
    // The earlier PlaySound has already run, so one pending here could only come from the Swith1
    // call just made.
    EXPECT_FALSE(c.isCallPending(&ChangePos::PlaySound));
}

TEST(PlaneController, HeadsOverTheMiddleOfTheSeaAndFliesStraight) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Aircraft");
    o.transform().setPosition({0, 26, 90});
    auto& p = o.addComponent<PlaneController>();
    p.s = 2.f;
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_GE(p.s, 2.f);
    EXPECT_LE(p.s, 2.1f);
    const Vec3 f = o.transform().forward();
    // Starting at z = 90, the aircraft must head towards negative z. The bound of -0.95 leaves
    // room for about 18 degrees of sideways aim.
    EXPECT_LT(f.z, -0.95f);
    const Vec3 a = o.transform().position();
    t.seconds(1);
    // Start may raise the speed by up to 0.1, so the distance is compared with p.s and not with 2.
    // A curved path would end nearer than p.s after one second, so this also checks that the
    // flight is straight.
    EXPECT_NEAR(plat::distance(o.transform().position(), a), p.s, 1e-3f);
}

TEST(FlyShaddow, HiddenUnlessEffectsAreOnThenFollowsAndGoesWithItsTarget) {
    test::EffectsWorld t;
    plat::GameObject& plane = t.world->createObject("Aircraft");
    plane.transform().setPosition({3, 26, 4});
    plat::GameObject& off = t.object("Shadow");
    off.addComponent<FlyShaddow>().myTarget = plane.transform();
    off.setActive(true);
    EXPECT_FALSE(off.activeSelf()); // no "ALLEFFECTS" stored

    // Stored before the second shadow is switched on, because the setting is read at activation:
    // the first shadow was already off before a frame had run.
    t.world->settings().setString("ALLEFFECTS", "EFFECTSON");
    plat::GameObject& on = t.object("Shadow");
    auto& s = on.addComponent<FlyShaddow>();
    s.myTarget = plane.transform();
    on.setActive(true);
    t.seconds(0.1); // no "NEArea1": the position follows, the rotation stays
    // Only x and z come from the target. The aircraft flies at 26, but its shadow stays at a
    // height of 0.5.
    EXPECT_EQ(on.transform().position(), Vec3(3, 0.5f, 4));
    EXPECT_GE(s.tc, 0.005f);
    EXPECT_LE(s.tc, 0.01f);
    EXPECT_EQ(on.transform().rotation(), plat::identityQuat());
    t.world->destroy(&plane);
    t.seconds(0.1);
    EXPECT_EQ(t.count("Shadow"), 1); // only the hidden one is left
}
