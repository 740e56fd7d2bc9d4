// The falling shower of a star shell: its emission schedule.
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"
#include "world/ParitcalFall.h"

#include <gtest/gtest.h>

TEST(ParitcalFall, RatesFollowTheScheduleAndKeepTheLast) {
    test::EffectsWorld t;
    // The first wait 0.5 s; every rate drawn at the bottom of its band (20 is a band of its own).
    t.script({0.5, 0});
    plat::GameObject& o = t.object("Stars");
    auto& ps = o.addComponent<plat::ParticleSystem>();
    ps.emissionRate = 99;
    o.addComponent<ParitcalFall>();
    o.setActive(true);
    struct Step {
        double at;
        float rate;
    };
    // Steps fall due at 0.9, 2.9, 4.3, 5.3, 5.8, 6.2, 6.5 and 6.8 s.
    for (Step s : {Step{0.86, 99}, Step{0.94, 15}, Step{2.86, 15}, Step{2.94, 25}, Step{4.34, 20}, Step{5.34, 16},
                   Step{5.84, 15}, Step{6.24, 10}, Step{6.54, 8}, Step{6.76, 8}, Step{6.84, 5}, Step{30, 5}}) {
        t.seconds(s.at - t.now());
        EXPECT_FLOAT_EQ(ps.emissionRate, s.rate) << "at " << s.at;
    }
}

TEST(ParitcalFall, TheLastRateLiesInItsBandAndAMissingSystemIsSkipped) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        test::EffectsWorld t(seed);
        plat::GameObject& o = t.object("Stars");
        auto& ps = o.addComponent<plat::ParticleSystem>();
        o.addComponent<ParitcalFall>();
        o.setActive(true);
        t.seconds(7.1);
        EXPECT_GE(ps.emissionRate, 5.f) << seed;
        EXPECT_LE(ps.emissionRate, 8.f) << seed;
    }
    test::EffectsWorld t;
    plat::GameObject& bare = t.object("Bare");
    bare.addComponent<ParitcalFall>();
    bare.setActive(true);
    t.seconds(8);
    EXPECT_TRUE(t.log.recorded().empty());
}
