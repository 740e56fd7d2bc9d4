// The speed-driven emitter: rates and lifetimes from the measured speed, and the wind-down that only a
// moving emitter begins.
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "support/EffectsWorld.h"
#include "world/ParticalSpeedAdjust.h"

#include <gtest/gtest.h>

namespace {

// Moves an emitter at a chosen speed, frame by frame, and checks the rate, lifetime and wind-down
// that follow from the measured speed. The position changes before each frame, so every frame sees
// a step of speed × 0.02. Time and movement advance together, so the lengths of successive runs
// add up to the emitter's age.
struct Emitter {
    test::EffectsWorld t;
    ParticalSpeedAdjust* adjust = nullptr;
    plat::ParticleSystem* ps = nullptr;
    explicit Emitter(bool dbl) {
        plat::GameObject& o = t.object("Sparks");
        ps = &o.addComponent<plat::ParticleSystem>();
        adjust = &o.addComponent<ParticalSpeedAdjust>();
        adjust->DoubleParticals = dbl;
        adjust->ExtraParticalammount = 3;
        o.setActive(true);
    }
    /// Frames in which the emitter moves `speed` units per second along x.
    void run(double s, float speed) {
        // Adding 0.5 rounds to the nearest frame; a plain cast could lose one when the quotient
        // falls just under a whole number.
        for (int i = 0; i < static_cast<int>(s / test::EffectsWorld::kFrame + 0.5); ++i) {
            auto& tr = adjust->transform();
            tr.setPosition(tr.position() + plat::Vec3(speed * 0.02f, 0, 0));
            t.frames(1, test::EffectsWorld::kFrame);
        }
    }
};

} // namespace

TEST(ParticalSpeedAdjust, RateAndLifetimeFollowTheSpeed) {
    struct Case {
        bool dbl;
        float rate, divisorLow, divisorHigh; // lifetime = (2 or 3) / 3 / divisor
    };
    // At speed 1 the rate is 3 + 0.91 + 2 = 5.91 without doubling and 10 with it. Without doubling
    // the lifetime lies between 2/3 / 2.9 ≈ 0.23 and 1 / 2.3 ≈ 0.43.
    for (Case c : {Case{false, 3 + 5.f / 5.5f + 2, 0.5f + 1.8f, 0.5f + 2.4f},
                   Case{true, 5 + 3 + 2.f, 1 / 6.f + 1.8f, 1 / 6.f + 2.4f}}) {
        Emitter e(c.dbl);
        // One frame at rest first, so that the movement is measured from a settled position.
        e.run(0.02, 0);
        e.run(1.0, 1.f);
        EXPECT_NEAR(e.adjust->MaxParticals, 1.f, 1e-3f);
        EXPECT_NEAR(e.ps->emissionRate, c.rate, 1e-3f) << c.dbl;
        const float life = e.ps->startLifetime.min;
        EXPECT_GE(life, 2.f / 3.f / c.divisorHigh - 1e-4f);
        EXPECT_LE(life, 1.f / c.divisorLow + 1e-4f);
        EXPECT_TRUE(e.adjust->ParticalLifeOrgMin == 2.f || e.adjust->ParticalLifeOrgMin == 3.f);
    }
}

TEST(ParticalSpeedAdjust, AMovingEmitterWindsDownAndStopsWithin28Seconds) {
    Emitter e(false);
    e.run(3.9, 1.f);
    EXPECT_TRUE(e.adjust->Once1) << "not before 4 s";
    e.run(0.2, 1.f);
    EXPECT_FALSE(e.adjust->Once1);
    EXPECT_NEAR(e.ps->emissionRate, 0.5f / 6 * 5 + 3 + 2, 1e-3f);
    EXPECT_TRUE(e.ps->isEmitting());
    // Brings the total to 28.6 s, just past the limit.
    e.run(24.5, 1.f);
    EXPECT_FALSE(e.ps->isEmitting());
}

TEST(ParticalSpeedAdjust, AnEmitterAtRestAfterItsFirst4SecondsNeverWindsDown) {
    Emitter e(false);
    e.run(60, 0.f);
    EXPECT_TRUE(e.adjust->Once1);
    EXPECT_TRUE(e.adjust->Once2);
    EXPECT_TRUE(e.ps->isEmitting());
    EXPECT_NEAR(e.ps->emissionRate, 3 + 2.f, 1e-4f);
}
