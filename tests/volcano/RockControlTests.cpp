// Flying rocks and their kin: rocks that may catch fire and go after a few seconds, bodies launched from a
// rock's settings, rocks that split into lava on the mountain, fire seeds, trail spawners and kill zones.
#include "volcano/RockControl.h"

#include "volcano/DebrisFixture.h"
#include "volcano/DirectionRotation.h"
#include "volcano/FireSpred.h"
#include "volcano/GainVelocity.h"
#include "volcano/LavaKiller.h"
#include "volcano/SecondSplit.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Ref;
using plat::Vec3;
using volcano_test::at;
using volcano_test::Debris;

TEST(RockControl, LivesItsSpanPlusTwoSecondsAndMayCatchFire) {
    struct Case {
        bool huge, noSpawn;
        std::vector<double> draws;
        // The span plus two seconds: a delete draw of 7 ends at 9 s, and a draw of 12 ends at 14
        // s.
        double lives; // seconds until it is gone
        bool fire;
    };
    // Draws: the fire test (3 passes), the fire delay, the delete delay.
    for (const Case& c : {Case{false, false, {3, 1, 7}, 9.0, true}, Case{true, false, {1}, 12.0, false},
                          Case{false, true, {12}, 14.0, false}}) {
        Debris d;
        GameObject& rock = d.object("Rock", {1.f, 2.f, 3.f});
        rock.transform().setEulerAngles({0.f, 40.f, 0.f});
        auto& rc = rock.addComponent<RockControl>();
        rc.HugeRock = c.huge, rc.NoSpawn = c.noSpawn;
        rc.FireTiny = {&d.makeTemplate("Fire")};
        d.script(c.draws);
        Ref<GameObject> r = &rock;
        // Looks 0.05 s to either side of the end: with lives at 9 the rock must still exist at
        // 8.95 s and be gone at 9.05 s.
        d.runFor(c.lives - 0.05);
        EXPECT_TRUE(r) << c.lives;
        EXPECT_EQ(d.count("Fire"), c.fire ? 1 : 0) << c.lives;
        d.runFor(0.1);
        EXPECT_FALSE(r) << c.lives;
    }
    Debris d;
    GameObject& rock = d.object("Rock");
    auto& rc = rock.addComponent<RockControl>();
    // The flag is changed on one and the same component, so the difference between the two
    // StartFire calls can come from SmokeRing alone.
    rc.SmokeRing = true;
    rc.FireTiny = {&d.makeTemplate("Fire")};
    d.frames(1);
    rc.StartFire();
    EXPECT_EQ(d.count("Fire"), 0);
    rc.SmokeRing = false;
    rc.StartFire();
    ASSERT_EQ(d.count("Fire"), 1);
    // w is the cosine of half the turning angle, so a size near 1 means no turn; the sign carries
    // no meaning.
    EXPECT_GT(std::abs(d.first("Fire")->transform().rotation().w), 0.9999f); // no rotation
}

TEST(GainVelocity, LaunchesFromTheRocksSettingsAndEndsAfterTenSeconds) {
    Debris d;
    GameObject& source = d.object("Source");
    auto& rc = source.addComponent<RockControl>();
    rc.Velo = {1.f, 2.f, 3.f};
    rc.VeloA = {0.f, 5.f, 0.f};
    rc.NoSpawn = true;
    GameObject& rock = d.object("Rock");
    plat::Rigidbody& rb = d.body(rock);
    // Switched off here so that the later check proves the launch itself switches the collider
    // back on.
    rock.getComponent<plat::Collider>()->setEnabled(false);
    auto& gv = rock.addComponent<GainVelocity>();
    gv.Main = &source;
    gv.Travelrocks = true;
    d.frames(1);
    // Scripted after the first frame, so nothing drawn there can use these up. The first value
    // becomes the drag; the other three scale the axes of Velo one by one: 1 * 2, 2 * 1.5 and 3 *
    // 1.2 give (2, 3, 3.6). VeloA is taken over unscaled.
    d.script({0.07, 2, 1.5, 1.2});
    gv.AppleV();
    EXPECT_FLOAT_EQ(rb.drag, 0.07f);
    EXPECT_NEAR(glm::length(rb.velocity() - Vec3(2.f, 3.f, 3.6f)), 0.f, 1e-5f);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0.f, 5.f, 0.f));
    d.runFor(2.45);
    EXPECT_TRUE(rock.getComponent<plat::Collider>()->enabled());
    Ref<GameObject> r = &rock;
    // Brings the time since the launch to 6.05 s, by when the mass is 5 and the collider has
    // become a trigger.
    d.runFor(6.0 - 2.45 + 0.05);
    EXPECT_FLOAT_EQ(rb.mass, 5.f);
    EXPECT_TRUE(rock.getComponent<plat::Collider>()->isTrigger);
    // 6.05 + 3.9 is 9.95 s, just short of the ten-second end; the next 0.2 s passes it.
    d.runFor(3.9);
    EXPECT_TRUE(r);
    d.runFor(0.2);
    EXPECT_FALSE(r);

    // Without a rock to copy from it says so and stays as it is.
    Debris e;
    GameObject& lone = e.object("Lone");
    // The body is there so that the rock to copy from is the thing missing.
    e.body(lone);
    auto& g = lone.addComponent<GainVelocity>();
    e.frames(1);
    g.AppleV();
    EXPECT_TRUE(e.t.log.contains("no RockControl"));
}

TEST(SecondSplit, BreaksIntoASplatThatFliesOnOrSinksInTheSea) {
    Debris d;
    GameObject& mountain = d.object("Mountain", {}, "Mountain");
    GameObject& sea = d.object("Sea", {}, "OceanTop");
    GameObject& splat = d.makeTemplate("Splat");
    // The body sits on a child of the template and not on its root, so the split has to reach into
    // the copy's children to pass the motion on.
    GameObject& part = d.t.world->createObject("Part");
    part.transform().setParent(&splat.transform());
    part.addComponent<plat::Rigidbody>();
    GameObject& rock = d.object("Rock", {1.f, 1.f, 1.f});
    plat::Rigidbody& rb = d.body(rock);
    rb.setVelocity({0.f, -2.f, 1.f});
    rb.setAngularVelocity({3.f, 0.f, 0.f});
    auto& ss = rock.addComponent<SecondSplit>();
    ss.Sbreak = true;
    ss.LavaSplat = {&splat};
    // The wait between landing and splitting: no splat at 0.45 s, one at 0.55 s.
    d.script({0.5});
    d.frames(1);
    d.touch(rock, mountain);
    d.touch(rock, mountain); // the second landing changes nothing
    EXPECT_FALSE(ss.Sbreak);
    Ref<GameObject> r = &rock;
    d.runFor(0.45);
    EXPECT_EQ(d.count("Splat"), 0);
    d.runFor(0.1);
    ASSERT_EQ(d.count("Splat"), 1);
    // The copy's body carries the velocity and spin the rock was given before it landed, though
    // the rock itself is gone by now.
    auto* flying = d.first("Splat")->getComponentInChildren<plat::Rigidbody>();
    EXPECT_EQ(flying->velocity(), Vec3(0.f, -2.f, 1.f));
    EXPECT_EQ(flying->angularVelocity(), Vec3(3.f, 0.f, 0.f));
    EXPECT_FALSE(r);

    GameObject& other = d.object("Other");
    auto& s2 = other.addComponent<SecondSplit>();
    s2.Sbreak = true;
    Ref<GameObject> o = &other;
    // Touching the sea removes the rock within a frame, with no wait for a split.
    d.touch(other, sea);
    d.frames(1);
    EXPECT_FALSE(o);

    // A rock without a body still splits; the splat starts at rest.
    GameObject& bare = d.object("Bare");
    auto& s3 = bare.addComponent<SecondSplit>();
    s3.LavaSplat = {&splat};
    d.frames(1);
    s3.waitbreak();
    // Two, because the splat from the first rock is still in the world.
    EXPECT_EQ(d.count("Splat"), 2);
}

TEST(FireSpred, HalfGoAtOnceTheRestLightAFireAfterLanding) {
    Debris d;
    GameObject& mountain = d.object("Mountain", {}, "Mountain");
    GameObject& fireT = d.makeTemplate("Fire");
    // Must be scripted before the seed's first frame, since the stay-or-go test is drawn there: 2
    // removes the seed, 1 keeps it.
    d.script({2}); // the seed's test passes: it goes
    GameObject& gone = d.object("Seed");
    gone.addComponent<FireSpred>();
    Ref<GameObject> g = &gone;
    d.frames(1);
    EXPECT_FALSE(g);

    d.script({1, 3}); // it stays; the fire comes 3 s after landing
    GameObject& seed = d.object("Seed", {2.f, 0.5f, 0.f});
    auto& fs = seed.addComponent<FireSpred>();
    fs.FireTiny = {&fireT};
    d.frames(1);
    d.touch(seed, mountain);
    d.runFor(2.95);
    EXPECT_EQ(d.count("Fire"), 0);
    d.runFor(0.1);
    ASSERT_EQ(d.count("Fire"), 1);
    EXPECT_EQ(d.first("Fire")->transform().position(), Vec3(2.f, 0.5f, 0.f));
    // The second seed goes when its fire is lit; the first went earlier, so none may be left.
    EXPECT_EQ(d.count("Seed"), 0);
}

TEST(LavaKiller, RemovesABombOnItsSecondEntryAndDeletAllOnItsFirst) {
    Debris d;
    GameObject& zone = d.object("Zone");
    zone.addComponent<LavaKiller>();
    GameObject& all = d.object("All");
    all.addComponent<DeletAll>();
    GameObject& bomb = d.object("Bomb", {}, "LavaBall");
    GameObject& rock = d.object("Rock");
    Ref<GameObject> b = &bomb;
    // The first entry only changes the tag from LavaBall to LKB; the bomb has to enter again to be
    // removed.
    d.touch(zone, bomb, {}, plat::ContactEvent::TriggerEnter);
    // A removal needs a frame to take effect, so without this one the next check would pass even
    // if the first entry had destroyed the bomb.
    d.frames(1);
    EXPECT_TRUE(b);
    EXPECT_EQ(bomb.tag(), "LKB");
    d.touch(zone, bomb, {}, plat::ContactEvent::TriggerEnter);
    d.touch(all, rock, {}, plat::ContactEvent::TriggerEnter);
    d.frames(1);
    EXPECT_FALSE(b);
    EXPECT_NE(d.first("Rock"), nullptr); // not a bomb

    GameObject& bomb2 = d.object("Bomb2", {}, "LavaBall");
    Ref<GameObject> b2 = &bomb2;
    d.touch(all, bomb2, {}, plat::ContactEvent::TriggerEnter);
    d.frames(1);
    EXPECT_FALSE(b2);
}

TEST(DirectionRotation, TrailsFollowTheFlightAtItsSpeed) {
    struct Case {
        Vec3 velocity;
        // One chunk and one glow make 2; a body at speed 0.05 is too slow and gets neither.
        int trails;
    };
    for (Case c : {Case{{3.f, 4.f, 0.f}, 2}, Case{{0.f, -6.f, 0.f}, 2}, Case{{0.05f, 0.f, 0.f}, 0}}) {
        Debris d;
        GameObject& chunkT = d.makeTemplate("Chunk");
        chunkT.addComponent<plat::ParticleSystem>();
        GameObject& glowT = d.makeTemplate("Glow");
        glowT.addComponent<plat::ParticleSystem>();
        GameObject& bomb = d.object("Bomb", {0.f, 2.f, 0.f});
        plat::Rigidbody& rb = d.body(bomb);
        GameObject& spawner = d.object("Spawner");
        spawner.transform().setParent(&bomb.transform(), false);
        auto& dr = spawner.addComponent<DirectionRotation>();
        dr.TravelChunks = {&chunkT};
        dr.TravelGlow = {&glowT};
        d.frames(1);
        // The spawner ends up 0.06 above the bomb, which sits at y = 2.
        EXPECT_NEAR(spawner.transform().position().y, 2.06f, 1e-5f);
        EXPECT_FLOAT_EQ(dr.Delay, 0.5f);
        rb.setVelocity(c.velocity);
        d.runFor(0.3);
        EXPECT_EQ(d.count("Chunk") + d.count("Glow"), c.trails);
        // The slow case ends here because there is no copy to read from.
        if (!c.trails) continue;
        float s = glm::length(c.velocity);
        GameObject* chunk = d.first("Chunk");
        auto* ps = chunk->getComponent<plat::ParticleSystem>();
        // Start speeds grow with the speed of flight: at (3, 4, 0) the speed is 5, so chunks start
        // between 95.6 and 95.8 and the glow's upper bound is 88.45.
        EXPECT_FLOAT_EQ(ps->startSpeed.min, s * 19.12f);
        EXPECT_FLOAT_EQ(ps->startSpeed.max, s * 19.16f);
        EXPECT_FLOAT_EQ(d.first("Glow")->getComponent<plat::ParticleSystem>()->startSpeed.max, s * 17.69f);
        Vec3 f = chunk->transform().forward();
        // Dividing by the speed gives the unit direction of flight. Straight down is the hard
        // case, because the forward direction is then parallel to the up axis and leaves the roll
        // undefined.
        EXPECT_NEAR(glm::length(f - c.velocity / s), 0.f, 1e-4f); // straight down too
    }
    // Without a body to follow it says so.
    Debris d;
    GameObject& lone = d.object("Lone");
    lone.addComponent<DirectionRotation>();
    d.runFor(0.3);
    EXPECT_TRUE(d.t.log.contains("no body to follow"));
}
