// The thunderstorm: what each flash emits, zero-length waits, and an endless chain.
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"
#include "world/ThunderStorm.h"

#include <gtest/gtest.h>

namespace {

struct Storm {
    test::EffectsWorld t;
    ThunderStorm* storm = nullptr;
    plat::ParticleSystem *bolt1 = nullptr, *bolt2 = nullptr, *glow = nullptr, *cloud = nullptr, *upper = nullptr;

    explicit Storm(std::uint64_t seed = 1) : t(seed) {
        plat::GameObject& o = t.object("Storm");
        bolt1 = system(o, "Bolt1");
        bolt2 = system(o, "Bolt2");
        glow = system(o, "Glow");
        cloud = system(o, "Cloud");
        upper = system(o, "Upper");
        storm = &o.addComponent<ThunderStorm>();
        storm->Lightning1 = bolt1;
        storm->Lightning2 = bolt2;
        storm->Lightup = glow;
        storm->CloudLightup1 = cloud;
        storm->CloudLightup2upper = upper;
        o.setActive(true);
    }
    plat::ParticleSystem* system(plat::GameObject& parent, const char* name) {
        auto& ps = t.world->createObject(name, &parent.transform()).addComponent<plat::ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionRate = 0;
        ps.startLifetime = plat::MinMax(1e4f); // every particle stays, so counts add up
        return &ps;
    }
};

} // namespace

TEST(ThunderStorm, ZeroWaitsTakeOneFrameEachSoOneFlashComesPerFrame) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Storm"); // no systems: every draw below is the storm's own
    auto& storm = o.addComponent<ThunderStorm>();
    o.setActive(true);
    // Waits of 0; first flash +1.5, 3 lower clouds, upper clouds yes (2) with 4; second flash +2, lower clouds
    // no (1), upper yes (2) with 5; no third flash (1); then round again.
    t.script({0, 1.5, 3, 2, 4, 0, 2, 1, 2, 5, 1});
    storm.RunLight();
    EXPECT_FLOAT_EQ(storm.intens, 0.f) << "a wait of 0 still waits for the next frame";
    for (float want : {1.5f, 3.5f, 5.f, 7.f}) {
        t.frames(1, test::EffectsWorld::kFrame);
        EXPECT_FLOAT_EQ(storm.intens, want);
    }
}

TEST(ThunderStorm, EachFlashEmitsItsBoltGlowsAndClouds) {
    Storm s(5);
    s.storm->RunLight();
    s.t.seconds(120);
    const int first = s.bolt2->particleCount(), later = s.bolt1->particleCount();
    ASSERT_GT(first, 0);
    EXPECT_EQ(s.glow->particleCount(), 2 * later) << "two glows a later flash";
    EXPECT_GE(later, first - 1) << "a second flash follows every first";
    EXPECT_LE(later, 2 * first);
    EXPECT_GE(s.cloud->particleCount(), first) << "one to nine lower clouds at every first flash";
    EXPECT_LE(s.cloud->particleCount(), 9 * (first + later));
    EXPECT_GT(s.storm->intens, 1.5f * static_cast<float>(first));
}

TEST(ThunderStorm, TheStormNeverStopsAndEachRunAddsAChain) {
    Storm one(3), two(3);
    one.storm->RunLight();
    two.storm->RunLight();
    two.storm->RunLight();
    one.t.seconds(300);
    two.t.seconds(300);
    // A chain comes round within 26 s at most (10 + 8 + 8), so 300 s hold at least 11 first flashes.
    EXPECT_GE(one.bolt2->particleCount(), 11);
    EXPECT_GT(two.bolt2->particleCount(), one.bolt2->particleCount());
    EXPECT_GE(one.bolt1->particleCount(), one.bolt2->particleCount() - 1);
    EXPECT_EQ(one.glow->particleCount(), 2 * one.bolt1->particleCount());
}

TEST(ThunderStorm, MissingSystemsAreSkipped) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Storm");
    auto& storm = o.addComponent<ThunderStorm>();
    o.setActive(true);
    storm.RunLight();
    t.seconds(60);
    EXPECT_GT(storm.intens, 0.f);
}
