// The hull pressure jet: its drawn depths, the jet by depth once the detector has reached it, the bubbles,
// and the fade-out and removal below its bottom depth.
#include "liner/PressurePoint.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Places a water jet at chosen depths and checks its emission, its bubbles and its removal as it
// sinks. JetRig scripts the random draws, so the top, bottom and speed are known numbers, and
// switches the object on only after its fields are set. Creation clears CheckP, so a test that
// wants a live jet sets it afterwards, then moves the point with sinkTo() and runs frames for the
// control to react.
struct JetRig {
    test::EffectsWorld t;
    plat::GameObject* point = nullptr;
    PressurePoint* pp = nullptr;
    plat::ParticleSystem* jet = nullptr;
    plat::GameObject* bubbles = nullptr;
    /// Draws topY, bottomY and speedAtBottom as given (unless `seed` is set: then seeded draws).
    explicit JetRig(float y, std::vector<double> draws = {0.02, -0.058, 16}, bool fast = false) {
        if (!draws.empty()) t.script(draws);
        bubbles = &t.world->createObject("Bubbles.Template");
        bubbles->setActive(false);
        plat::GameObject& o = t.object("Pressure.Jet");
        point = &o;
        o.setTag("PRESSURE");
        o.transform().setPosition({0.1f, y, 0.f});
        o.addComponent<plat::MeshRenderer>();
        jet = &o.addComponent<plat::ParticleSystem>();
        jet->emissionRate = 20.f;
        jet->startSpeed = 0.4f;
        pp = &o.addComponent<PressurePoint>();
        pp->PressureEWater = jet;
        pp->Bubbles = bubbles;
        pp->Soundlevel = 0.3f;
        pp->PressureBubbles = {plat::AudioClip::silent(1.f)};
        pp->FASTspray = fast;
        pp->CheckP = true; // cleared at creation: only the detector sets it
        o.setActive(true);
    }
    void sinkTo(float y) { point->transform().setPosition({0.1f, y, 0.f}); }
};

} // namespace

TEST(PressurePoint, DepthsAreDrawnInTheirRangesAndTheMarkerIsHidden) {
    for (bool fast : {false, true}) {
        // Forty seeds for each spray kind exercise the drawn ranges without relying on one lucky
        // value.
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            test::EffectsWorld t(seed);
            plat::GameObject& o = t.object("Pressure.Jet");
            auto& mesh = o.addComponent<plat::MeshRenderer>();
            auto& pp = o.addComponent<PressurePoint>();
            pp.FASTspray = fast;
            pp.CheckP = true;
            o.setActive(true);
            EXPECT_FALSE(pp.CheckP);
            EXPECT_FALSE(mesh.enabled());
            EXPECT_GE(pp.topY, fast ? 0.02f : 0.015f);
            EXPECT_LE(pp.topY, fast ? 0.035f : 0.03f);
            EXPECT_GE(pp.bottomY, -0.06f);
            EXPECT_LE(pp.bottomY, -0.054f);
            // The speed is a whole number, although it is stored as a float.
            EXPECT_EQ(pp.speedAtBottom, std::floor(pp.speedAtBottom));
            EXPECT_GE(pp.speedAtBottom, fast ? 23.f : 10.f);
            EXPECT_LE(pp.speedAtBottom, fast ? 28.f : 21.f);
        }
    }
}

TEST(PressurePoint, AboveItsTopAtCreationTheJetIsOff) {
    JetRig r(0.13f);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    EXPECT_FLOAT_EQ(r.jet->startSpeed.min, 0.f);
    JetRig low(0.01f);
    EXPECT_FLOAT_EQ(low.jet->emissionRate, 20.f) << "below its top the scene's values stay until it is reached";
}

TEST(PressurePoint, OnceReachedTheJetSpraysHarderTheDeeperItIs) {
    struct Case {
        float y, rate, speed;
    };
    // topY 0.02, bottomY -0.058, speedAtBottom 16
    for (const Case& c :
         {Case{0.05f, 0.f, 0.f}, Case{0.02f, 8.f, 0.05f}, Case{-0.019f, 31.5f, 8.025f}, Case{-0.058f, 55.f, 16.f}}) {
        JetRig r(c.y);
        r.pp->CheckP = true;
        r.t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_NEAR(r.jet->emissionRate, c.rate, 1e-3) << c.y;
        EXPECT_NEAR(r.jet->startSpeed.min, c.speed, 1e-3) << c.y;
    }
}

// Depth alone does not start the jet: at -0.03 it is well inside the spraying range, but CheckP
// was never set.
TEST(PressurePoint, APointTheDetectorNeverReachesNeverSprays) {
    JetRig r(0.05f);
    r.sinkTo(-0.03f);
    r.t.seconds(2);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    EXPECT_FALSE(r.pp->bubblesSpawned);
}

TEST(PressurePoint, EqualTopAndBottomGiveTheBottomValues) {
    JetRig r(-0.04f, {-0.04, -0.04, 12});
    // With no distance between top and bottom there is no fraction to work out, so the case needs
    // an answer of its own. Assigning both fields makes them exactly equal.
    r.pp->topY = r.pp->bottomY = -0.04f;
    r.pp->CheckP = true;
    r.t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 55.f);
    EXPECT_FLOAT_EQ(r.jet->startSpeed.min, 12.f);
}

TEST(PressurePoint, BubblesAreReleasedOnceWhenItPassesTheBubbleDepth) {
    JetRig r(-0.045f);
    r.pp->CheckP = true;
    r.t.seconds(0.5);
    // The hidden template is counted too, and a released copy carries the same name, so one
    // release raises the count from 1 to 2.
    EXPECT_EQ(r.t.count("Bubbles.Template"), 1) << "only the template";
    r.sinkTo(-0.049f);
    r.t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_TRUE(r.pp->bubblesSpawned);
    EXPECT_EQ(r.t.count("Bubbles.Template"), 2);
    ASSERT_EQ(r.t.audio->plays.size(), 1u);
    EXPECT_FLOAT_EQ(r.t.audio->plays[0].settings.volume, 0.3f);
    // This is deeper still but above the bottom at -0.058, so a second release would show before
    // any removal begins.
    r.sinkTo(-0.052f);
    r.t.seconds(0.5);
    EXPECT_EQ(r.t.count("Bubbles.Template"), 2);
    EXPECT_EQ(r.t.audio->plays.size(), 1u);
}

TEST(PressurePoint, BelowItsBottomItFadesOverOneAndAHalfSecondsAndGoesTenSecondsLater) {
    JetRig r(-0.04f);
    r.pp->CheckP = true;
    r.t.frames(1, test::EffectsWorld::kFrame);
    const float rate = r.jet->emissionRate;
    // The jet has to be emitting first, or its stop at the end of the fade could not be seen.
    r.jet->play();
    r.sinkTo(-0.059f);
    r.t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_TRUE(r.pp->destroyScheduled);
    // The fade works from the rate held at the moment of sinking, here about 44.15, so half way
    // through it is about 22.08.
    EXPECT_FLOAT_EQ(r.pp->stopStartRate, rate);
    r.t.seconds(0.73);                                   // 0.75 s into the fade
    EXPECT_NEAR(r.jet->emissionRate, rate * 0.5f, 0.6f); // one frame moves it by about 0.6
    EXPECT_TRUE(r.jet->isEmitting());
    r.t.seconds(0.76);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    EXPECT_FALSE(r.jet->isEmitting());
    // The ten seconds count from passing the bottom and not from the end of the fade. The waits so
    // far add up to about 9.9 s, and the next 0.12 s crosses the limit.
    r.t.seconds(8.4);
    EXPECT_EQ(r.t.count("Pressure.Jet"), 1) << "not yet at 9.9 s";
    r.t.seconds(0.12);
    EXPECT_EQ(r.t.count("Pressure.Jet"), 0);
}

TEST(PressurePoint, AJetAlreadyAtZeroWhenItSinksStaysAtZeroAndStops) {
    JetRig r(0.05f);
    r.jet->play();
    r.pp->CheckP = true;
    r.t.frames(1, test::EffectsWorld::kFrame);
    ASSERT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    // Jumping from above the top to below the bottom skips the spraying range, so the fade begins
    // at a rate of zero.
    r.sinkTo(-0.07f);
    r.t.seconds(1.0);
    EXPECT_FLOAT_EQ(r.jet->emissionRate, 0.f);
    // A fade from zero still takes its full 1.5 s before it stops the emitter.
    EXPECT_TRUE(r.jet->isEmitting());
    r.t.seconds(0.52);
    EXPECT_FALSE(r.jet->isEmitting());
}
