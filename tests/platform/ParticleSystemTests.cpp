// Particle systems: emission over time and at once, stopping, start values, drag, collisions and triggers.
#include "support/TestWorld.h"

#include "platform/Collider.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/PlatformTypes.h"
#include "platform/Render.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

#include <limits>

using plat::GameObject;
using plat::ParticleSystem;
using plat::Vec3;

namespace {

/// A floor at y = 0 (solid) and, optionally, a trigger wall at z = `wallZ`: enough geometry for rays.
class FakePhysics : public plat::Physics {
public:
    GameObject* floor = nullptr;
    GameObject* wall = nullptr;
    plat::Collider* wallCollider = nullptr;
    float wallZ = 5.f;
    int rays = 0;
    // Holds the mask of the latest ray for tests to inspect; it does not filter what the ray can
    // hit.
    std::uint32_t lastMask = 0;

    void step(plat::World&, double) override {}
    // Treats both surfaces as infinite, one-sided planes. The direction is normalised first, so t
    // is a distance in world units: from z = 0.4 straight towards a wall at 0.5, t is 0.1. The
    // wall is tried before the floor and wins even if the floor is nearer. A ray starting exactly
    // on a surface misses it, because the start comparisons are strict.
    std::optional<plat::RaycastHit> raycast(Vec3 o, Vec3 d, float maxDistance, std::uint32_t mask,
                                            bool triggers) override {
        ++rays;
        lastMask = mask;
        float len = glm::length(d);
        // A zero direction would otherwise divide by zero below.
        if (len <= 0.f) return std::nullopt;
        Vec3 u = d / len;
        if (triggers && wall && u.z > 0.f && o.z < wallZ) {
            float t = (wallZ - o.z) / u.z;
            if (t <= maxDistance) return hit(*wall, wallCollider, o + u * t, {0, 0, -1}, t);
        }
        if (floor && u.y < 0.f && o.y > 0.f) {
            float t = -o.y / u.y;
            if (t <= maxDistance) return hit(*floor, nullptr, o + u * t, {0, 1, 0}, t);
        }
        return std::nullopt;
    }

private:
    // The collider is left unset for a floor hit, which passes null; only the wall can supply one.
    static plat::RaycastHit hit(GameObject& obj, plat::Collider* c, Vec3 p, Vec3 n, float t) {
        plat::RaycastHit h;
        h.object = obj.ref();
        if (c) h.collider = plat::Ref<plat::Collider>(c);
        h.point = p;
        h.normal = n;
        h.distance = t;
        return h;
    }
};

class ParticleSystemTest : public ::testing::Test {
protected:
    // Registration has to precede any scene text that names these component types, so it happens
    // once for every test here.
    ParticleSystemTest() {
        plat::registerPhysicsTypes(t.types, t.world->sceneLibrary().decoders());
        plat::registerEffectsTypes(t.types, t.world->sceneLibrary().decoders());
    }
    /// A stopped system at the origin pointing along +z, emitting straight ahead with no random spread.
    ParticleSystem& system(const std::string& name = "Emitter") {
        GameObject& o = t.world->createObject(name);
        auto& ps = o.addComponent<ParticleSystem>();
        // Stopping first means that particles come only from a test's own play() or emit() calls,
        // which keeps the counts exact.
        ps.stop();
        ps.shapeAngle = 0.f;
        // Long enough that no particle dies of age during the frames run here, unless a test sets
        // a shorter lifetime.
        ps.startLifetime = 100.f;
        return ps;
    }
    FakePhysics& fakePhysics() {
        auto p = std::make_unique<FakePhysics>();
        // The reference is taken before the pointer is moved away. The world owns the object from
        // then on, so the reference is good only while the world keeps this physics.
        FakePhysics& ref = *p;
        t.world->setPhysics(std::move(p));
        return ref;
    }
    test::TestWorld t;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateOverGameTime) {
    ParticleSystem& ps = system();
    ps.emissionRate = 10.f;
    ps.play();
    // Sixty frames make one second of game time, so a rate of 10 gives 10 particles; the next half
    // second adds 5.
    t.frames(60);
    EXPECT_EQ(ps.particleCount(), 10);
    t.frames(30);
    EXPECT_EQ(ps.particleCount(), 15);
    ps.emissionRate = 0.f; // how the game silences an emitter
    t.frames(60);
    EXPECT_EQ(ps.particleCount(), 15);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, EmitNowWorksStoppedAndRespectsTheCap) {
    ParticleSystem& ps = system();
    ps.emit(5);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FALSE(ps.isPlaying());
    ps.maxParticles = 7;
    // Only 2 of these 5 fit under the cap of 7, and the rest are dropped.
    ps.emit(5);
    EXPECT_EQ(ps.particleCount(), 7);
    ps.emit(-3);
    EXPECT_EQ(ps.particleCount(), 7);
    t.frames(1);
    EXPECT_EQ(ps.particleCount(), 7) << "emitted particles live on without the system playing";
}

TEST_F(ParticleSystemTest, ARateTooLargeToCountFillsUpToTheCap) {
    // At 1e12 per second a single frame asks for over 16 billion particles, more than an int
    // holds, and infinity has no integer value at all. The amount has to be limited by the cap
    // before it becomes a count.
    for (float rate : {1e12f, std::numeric_limits<float>::infinity()}) {
        ParticleSystem& ps = system();
        ps.maxParticles = 40;
        ps.emissionRate = rate;
        ps.play();
        t.frames(1);
        EXPECT_EQ(ps.particleCount(), 40) << "rate " << rate;
        // Lifetimes are 100 seconds, so the first 40 can't outlast this step; the 40 counted
        // afterwards are replacements.
        ps.simulate(1e30f);
        EXPECT_EQ(ps.particleCount(), 40) << "a step past every lifetime, at rate " << rate;
    }
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinish) {
    ParticleSystem& ps = system();
    ps.startLifetime = 0.5f;
    ps.emissionRate = 20.f;
    ps.play();
    // Half a second at 20 per second with a lifetime of 0.5 leaves about 10 alive. The 6 frames
    // after the stop let about 2 expire, and 30 more outlast the youngest.
    t.frames(30);
    int live = ps.particleCount();
    ASSERT_GT(live, 0);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    t.frames(6);
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particleCount(), live);
    t.frames(30);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.play();
    t.frames(30);
    // The first argument extends the stop to child systems, the second removes the live particles.
    ps.stop(true, true);
    EXPECT_EQ(ps.particleCount(), 0) << "stop with clear removes them at once";
}

TEST_F(ParticleSystemTest, StopAndPlayReachChildSystems) {
    ParticleSystem& parent = system("Parent");
    GameObject& child = t.world->createObject("Child", &parent.transform());
    auto& sub = child.addComponent<ParticleSystem>();
    parent.play();
    EXPECT_TRUE(sub.isPlaying());
    // Passing false confines the stop to this system, while the default also stops systems on
    // child objects.
    parent.stop(false);
    EXPECT_TRUE(sub.isPlaying());
    parent.stop();
    EXPECT_FALSE(sub.isPlaying());
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsAfterItsDurationAndLastParticle) {
    ParticleSystem& ps = system();
    ps.looping = false;
    ps.duration = 1.f;
    // Chosen to fall between multiples of the 0.1 s emission interval. At 1 s the particles born
    // from 0.5 to 1.0 are at most 0.5 s old, which makes 6, and none sits on the edge of dying
    // where rounding could change the count.
    ps.startLifetime = 0.55f;
    ps.emissionRate = 10.f;
    ps.play();
    t.frames(60);
    EXPECT_EQ(ps.particleCount(), 6); // those of the first 0.4 s have died
    EXPECT_FALSE(ps.isEmitting());
    // Emission has ended but live particles keep the system playing; 40 more frames, about 0.67 s,
    // outlast the 0.55 s lifetime.
    EXPECT_TRUE(ps.isPlaying());
    t.frames(40);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, StartValuesPickBetweenTwoConstantsAndClampNegatives) {
    // The order has to match the order in which the system draws: speed, size, then colour. Speed
    // takes 2.5 as is, size -1.5 is clamped to 0, and 0.25 blends a quarter of the way from black
    // to white.
    t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::vector<double>{2.5, -1.5, 0.25}));
    ParticleSystem& ps = system();
    ps.startSpeed = plat::MinMax(1.f, 3.f);
    ps.startSize = plat::MinMax(-2.f, -1.f);
    ps.startColor = plat::MinMaxColor(plat::Color::black, plat::Color::white);
    ps.emit(1);
    ASSERT_EQ(ps.particleCount(), 1);
    const plat::Particle& p = ps.particles()[0];
    EXPECT_FLOAT_EQ(glm::length(p.velocity), 2.5f);
    EXPECT_FLOAT_EQ(p.size, 0.f);
    EXPECT_FLOAT_EQ(p.color.r, 0.25f);

    ps.clear();
    ps.startLifetime = plat::MinMax(-1.f);
    ps.emit(3);
    EXPECT_EQ(ps.particleCount(), 0) << "a particle without lifetime never shows";
    t.frames(1);
}

TEST_F(ParticleSystemTest, GravityModifierAndVelocityLimitDrag) {
    ParticleSystem& ps = system();
    // In world space velocity.y is measured along the world's vertical axis, the one gravity acts
    // on.
    ps.simulationSpace = plat::ParticleSpace::World;
    ps.startSpeed = 0.f;
    ps.gravityModifier = 0.5f;
    ps.emit(1);
    ps.simulate(1.f);
    EXPECT_NEAR(ps.particles()[0].velocity.y, -0.5f * 9.81f, 1e-4);

    ps.clear();
    ps.gravityModifier = 0.f;
    ps.startSpeed = 10.f;
    ps.limitVelocityEnabled = true;
    ps.limitVelocityDrag = 4.f;
    ps.emit(1);
    for (int i = 0; i < 10; ++i) ps.simulate(0.1f);
    // Each step divides the speed by 1 + drag * dt = 1 + 4 * 0.1 = 1.4, so ten steps leave about
    // 0.346 of the initial 10. The result depends on the step size, so simulate() must not split
    // or merge these steps.
    EXPECT_NEAR(ps.particles()[0].velocity.z, 10.f * std::pow(1.f / 1.4f, 10.f), 1e-3);
}

TEST_F(ParticleSystemTest, ASystemThatScalesWithItsTransformShrinksSpeedSizeAndGravity) {
    for (bool scaled : {false, true}) {
        ParticleSystem& ps = system();
        ps.simulationSpace = plat::ParticleSpace::World;
        ps.transform().setLocalScale(Vec3(0.01f));
        ps.scaleWithTransform = scaled;
        ps.startSpeed = 20.f;
        ps.startSize = 1.5f;
        ps.gravityModifier = 6.f;
        ps.emit(1);
        // With scaling on, speed 20 becomes 0.2, size 1.5 becomes 0.015 and one second of gravity
        // gives about -0.59 instead of -58.9. With it off, the transform's scale has no effect on
        // them.
        const float k = scaled ? 0.01f : 1.f;
        EXPECT_NEAR(ps.particles()[0].velocity.z, 20.f * k, 1e-5);
        EXPECT_NEAR(ps.particles()[0].size, 1.5f * k, 1e-6);
        ps.simulate(1.f);
        EXPECT_NEAR(ps.particles()[0].velocity.y, -6.f * 9.81f * k, 1e-3);
    }
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesMoveWithTheEmitter) {
    ParticleSystem& ps = system();
    ps.startSpeed = 0.f;
    ps.emit(1);
    // No frame runs and the speed is zero, so any change in world position comes from the
    // emitter's move alone.
    ps.transform().setPosition({3, 0, 0});
    EXPECT_EQ(ps.worldPosition(ps.particles()[0]), Vec3(3, 0, 0));
    ps.simulationSpace = plat::ParticleSpace::World;
    // Drops the particle made in local space; the new one is born at the emitter's current place,
    // (3, 0, 0), and stays there when the emitter leaves.
    ps.clear();
    ps.emit(1);
    ps.transform().setPosition({0, 0, 0});
    EXPECT_EQ(ps.worldPosition(ps.particles()[0]), Vec3(3, 0, 0));
}

TEST_F(ParticleSystemTest, CollisionEventCarriesPointAndNormalOfTheHit) {
    FakePhysics& physics = fakePhysics();
    GameObject& floor = t.world->createObject("Floor");
    physics.floor = &floor;
    ParticleSystem& ps = system();
    ps.transform().setPosition({0.5f, 1.f, -0.25f});
    ps.transform().setEulerAngles({90, 0, 0}); // forward now points down
    ps.startSpeed = 3.f;
    ps.collisionEnabled = true;
    ps.collisionLayers = 1 << 4;
    ps.collisionBounce = 0.f;
    ps.collisionLifetimeLoss = 1.f;

    GameObject& watcher = t.world->createObject("Watcher");
    auto& probe = watcher.addComponent<test::Probe>();
    std::vector<plat::ParticleCollisionEvent> seen;
    int calls = 0;
    ps.addCollisionListener(probe, [&](GameObject& other) {
        ++calls;
        EXPECT_EQ(&other, &floor);
        // Events have to be fetched inside the callback, since later frames replace them; by the
        // end of the run the system's own list is empty again.
        ps.getCollisionEvents(other, seen);
    });
    ps.emit(1);
    // Falling 1 unit at 3 units per second takes 20 frames, so the hit comes well inside these 30.
    t.frames(30);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].intersection.x, 0.5f, 1e-4);
    EXPECT_NEAR(seen[0].intersection.y, 0.f, 1e-4);
    EXPECT_NEAR(seen[0].intersection.z, -0.25f, 1e-4);
    EXPECT_EQ(seen[0].normal, Vec3(0, 1, 0));
    EXPECT_EQ(seen[0].other.get(), &floor);
    EXPECT_EQ(physics.lastMask, 1u << 4);
    EXPECT_EQ(ps.particleCount(), 0) << "a full lifetime loss kills the particle at the hit";
    EXPECT_TRUE(ps.collisionEvents().empty()) << "events are those of the latest frame";
}

TEST_F(ParticleSystemTest, BouncingParticleStaysAboveTheSurface) {
    FakePhysics& physics = fakePhysics();
    physics.floor = &t.world->createObject("Floor");
    ParticleSystem& ps = system();
    ps.transform().setPosition({0, 0.2f, 0});
    ps.transform().setEulerAngles({90, 0, 0});
    // That is 0.1 per frame from a height of 0.2, so the floor is reached within the three frames.
    ps.startSpeed = 6.f;
    ps.collisionEnabled = true;
    int hits = 0;
    auto& probe = t.world->createObject("Watcher").addComponent<test::Probe>();
    ps.addCollisionEventListener(probe, [&](const plat::ParticleCollisionEvent& e) {
        ++hits;
        // The event reports the velocity at impact, before the bounce turns it upwards.
        EXPECT_LT(e.velocity.y, 0.f);
    });
    ps.emit(1);
    t.frames(3);
    EXPECT_EQ(hits, 1);
    ASSERT_EQ(ps.particleCount(), 1);
    // The particle must end strictly above the plane: a ray starting at or below y = 0 no longer
    // hits this floor, and the particle would sink through.
    EXPECT_GT(ps.worldPosition(ps.particles()[0]).y, 0.f);
    EXPECT_LT(ps.particles()[0].velocity.z, 0.f) << "moving up again: against the emitter's forward";
}

TEST_F(ParticleSystemTest, ListenerOfADestroyedOwnerIsDropped) {
    FakePhysics& physics = fakePhysics();
    physics.floor = &t.world->createObject("Floor");
    ParticleSystem& ps = system();
    ps.transform().setEulerAngles({90, 0, 0});
    ps.transform().setPosition({0, 0.1f, 0});
    ps.collisionEnabled = true;
    ps.collisionLifetimeLoss = 1.f;
    GameObject& watcher = t.world->createObject("Watcher");
    int calls = 0;
    ps.addCollisionListener(watcher.addComponent<test::Probe>(), [&](GameObject&) { ++calls; });
    t.world->destroy(&watcher);
    // This frame lets the destruction take effect before a particle exists that could hit the
    // floor.
    t.frames(1);
    ps.emit(1);
    t.frames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(ParticleSystemTest, TriggerModuleKillsOrReportsParticlesEnteringItsSlots) {
    FakePhysics& physics = fakePhysics();
    GameObject& wall = t.world->createObject("Wall");
    auto& box = wall.addComponent<plat::BoxCollider>();
    box.isTrigger = true;
    physics.wall = &wall;
    physics.wallCollider = &box;
    // At 6 units per second a particle moves 0.1 per frame, so it crosses the wall around frame 5
    // and is well past it after 10.
    physics.wallZ = 0.5f;

    ParticleSystem& ps = system();
    ps.startSpeed = 6.f;
    ps.emit(1);
    t.frames(10);
    EXPECT_EQ(ps.particleCount(), 1) << "an empty trigger module lets particles through";

    ps.clear();
    ps.triggerEnabled = true;
    // Filling slot 1 first grows the list to two entries and leaves slot 0 empty. Empty slots have
    // to be tolerated, and the event must carry the index of the matching slot.
    ps.setTriggerCollider(1, &box);
    ASSERT_EQ(ps.triggerColliders.size(), 2u);
    std::vector<plat::ParticleTriggerEvent> entered;
    auto& probe = t.world->createObject("Watcher").addComponent<test::Probe>();
    ps.addTriggerListener(probe, [&](const plat::ParticleTriggerEvent& e) { entered.push_back(e); });
    ps.emit(1);
    t.frames(10);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].slot, 1);
    EXPECT_EQ(entered[0].other.get(), &wall);
    EXPECT_NEAR(entered[0].position.z, 0.5f, 1e-4);

    ps.clear();
    // Until here the default action reported the particle to the listener; now entering the
    // collider removes it.
    ps.triggerEnter = plat::TriggerAction::Kill;
    ps.emit(1);
    t.frames(10);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, SceneValuesAndTemplateCopiesThatPlayByThemselves) {
    ASSERT_TRUE(t.loadText(R"({
      "templates": [{"name": "Puff", "components": [{"type": "ParticleSystem", "fields": {
          "emissionRate": 30, "startSpeedRange": [1, 2], "startLifetime": 4, "looping": false}}]}],
      "objects": [
        {"name": "Quiet", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "emissionRate": 5}}]}
      ]})"));
    auto* quiet = t.world->find("Quiet")->getComponent<ParticleSystem>();
    EXPECT_FALSE(quiet->isPlaying());

    GameObject* copy = t.world->instantiate(*t.world->findTemplate("Puff"));
    auto* puff = copy->getComponent<ParticleSystem>();
    // The two-element range in the template's text sets both ends of the start speed.
    EXPECT_EQ(puff->startSpeed, plat::MinMax(1.f, 2.f));
    EXPECT_TRUE(puff->isPlaying());
    // One second at a rate of 30; the lifetime of 4 seconds means none has died yet.
    t.frames(60);
    EXPECT_EQ(puff->particleCount(), 30);

    quiet->play();
    // A live object can be the source as well as a template. The copy takes over the playing state
    // even though playOnAwake is false in the scene text.
    GameObject* second = t.world->instantiate(*t.world->find("Quiet"));
    EXPECT_TRUE(second->getComponent<ParticleSystem>()->isPlaying()) << "a copy of a playing system plays";
    EXPECT_EQ(second->getComponent<ParticleSystem>()->particleCount(), 0) << "but starts without particles";
}

TEST_F(ParticleSystemTest, LiveParticlesAreSubmittedAsQuads) {
    ParticleSystem& ps = system();
    ps.startSize = 0.5f;
    ps.emit(3);
    // Quads are submitted while a frame runs, and a stopped system still submits its live
    // particles. One size value gives both the width and the height.
    t.frames(1);
    const auto& quads = t.world->renderer().billboards();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].size, plat::Vec2(0.5f));
}

TEST_F(ParticleSystemTest, ARendererThatDrawsNoQuadsGetsNoneButParticlesStillLive) {
    // The renderer's setting affects only the submission of quads; simulation and particle counts
    // must not depend on it.
    t.world->renderer().setWantsBillboards(false);
    ParticleSystem& ps = system();
    ps.emit(3);
    t.frames(2);
    EXPECT_TRUE(t.world->renderer().billboards().empty());
    EXPECT_EQ(ps.particleCount(), 3);
}

} // namespace
