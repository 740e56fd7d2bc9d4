// A rocket's flight: linear for the first half, easing out over the second, with its sideways wiggle.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/RocketLaunch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds one rocket at (1, 2, 3) in a simulated world, then advances game time and compares its
// position with hand-worked values. Direction, wiggle and duration are all set before
// setActive(true), so the component starts with its final values. Most flights turn the wiggle
// off, so the path along y can be checked by itself.
struct Flight {
    test::EffectsWorld t;
    RocketLaunch* rocket = nullptr;
    Flight(plat::Vec3 dir, float wiggle, float duration = 5.f) {
        plat::GameObject& o = t.object("Rocket");
        o.transform().setPosition({1, 2, 3});
        rocket = &o.addComponent<RocketLaunch>();
        rocket->directionOffset = dir;
        rocket->wiggleAmount = wiggle;
        rocket->duration = duration;
        o.setActive(true);
    }
    plat::Vec3 at() { return rocket->transform().position(); }
};

} // namespace

TEST(RocketLaunch, ProgressIsLinearThenEasesOut) {
    struct Case {
        float u, e;
    };
    // Above one half the expected values fit 1 - 2(1 - u)², so 0.75 gives 1 - 2 × 0.0625 = 0.875,
    // and both halves meet at 0.5.
    for (Case c : {Case{0.f, 0.f}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{0.75f, 0.875f}, Case{1.f, 1.f}})
        EXPECT_NEAR(RocketLaunch::progress(c.u), c.e, 1e-6f) << c.u;
}

TEST(RocketLaunch, FliesItsDistanceAlongTheUnitDirectionAndRests) {
    Flight f({0, 2, 0}, 0.f, 4.f); // made unit length: straight up
    f.t.seconds(2.0);
    EXPECT_NEAR(f.at().y, 2 + 5.f, 1e-3f);
    // Three of 4 s is u = 0.75, so 0.875 of the 10 units is covered.
    f.t.seconds(1.0);
    EXPECT_NEAR(f.at().y, 2 + 8.75f, 1e-3f);
    EXPECT_TRUE(f.rocket->isMoving());
    f.t.seconds(1.1);
    EXPECT_FALSE(f.rocket->isMoving());
    EXPECT_NEAR(f.at().y, 12.f, 1e-4f);
    f.t.seconds(2);
    EXPECT_NEAR(f.at().y, 12.f, 1e-4f);
    EXPECT_NEAR(f.at().x, 1.f, 1e-4f);
}

TEST(RocketLaunch, WithoutADirectionItOnlyWigglesAboutItsStart) {
    Flight f({0, 0, 0}, 0.2f);
    f.t.seconds(1.0);
    // The wiggle's phase comes from the world's clock, and its z part starts at full amount
    // because cos 0 is 1.
    const float t = static_cast<float>(f.t.now());
    EXPECT_NEAR(f.at().x, 1.f + 0.2f * std::sin(3.f * t), 1e-4f);
    EXPECT_FLOAT_EQ(f.at().y, 2.f);
    EXPECT_NEAR(f.at().z, 3.f + 0.2f * std::cos(0.8f * 3.f * t), 1e-4f);
}

TEST(RocketLaunch, AZeroDurationFliesForOneSecond) {
    Flight f({0, 1, 0}, 0.f, 0.f);
    f.t.seconds(0.5);
    EXPECT_NEAR(f.at().y, 2 + 5.f, 1e-3f);
    // Dividing by the zero duration would give a position that is not finite.
    EXPECT_TRUE(std::isfinite(f.at().y));
    f.t.seconds(0.6);
    EXPECT_FALSE(f.rocket->isMoving());
    EXPECT_NEAR(f.at().y, 12.f, 1e-4f);
}
