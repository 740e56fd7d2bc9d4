// Thrown debris: the push of its first 0.1 s and the spin that is held, then let go.
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "support/EffectsWorld.h"
#include "world/BlastForce.h"
#include "world/BlastRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

/// The physics stand-in here does not simulate: a step's pending push is read, then cleared.
struct Body {
    test::EffectsWorld t;
    plat::Rigidbody* rb = nullptr;
    explicit Body(const std::function<void(plat::GameObject&)>& add, std::uint64_t seed = 1) : t(seed) {
        plat::GameObject& o = t.object("Debris");
        rb = &o.addComponent<plat::Rigidbody>();
        add(o);
        o.setActive(true);
    }
    /// Runs one frame (one physics step); whether the step carried a push.
    bool pushedThisStep() {
        rb->clearPending();
        t.frames(1, test::EffectsWorld::kFrame);
        return rb->pending().any;
    }
};

} // namespace

TEST(BlastForce, PushesDuringTheFirstTenthOfASecondThenSwitchesItselfOff) {
    BlastForce* force = nullptr;
    Body b([&](plat::GameObject& o) {
        force = &o.addComponent<BlastForce>();
        force->speed = 2.f;
    });
    int pushes = 0;
    for (int i = 0; i < 20; ++i) pushes += b.pushedThisStep() ? 1 : 0;
    // The call to stop falls due at about 0.12 s (start at the first frame), after five or six steps.
    EXPECT_GE(pushes, 5);
    EXPECT_LE(pushes, 6);
    EXPECT_FALSE(force->enabled());
    EXPECT_GE(force->move.x, -45.f);
    EXPECT_LT(force->move.x, 45.f);
    EXPECT_GE(force->move.y, 200.f);
    EXPECT_LT(force->move.y, 470.f);
    EXPECT_EQ(force->move.z, 0.f);
}

TEST(BlastForce, TheWideAngleSpreadsFurther) {
    float widest = 0.f;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        BlastForce* force = nullptr;
        Body b([&](plat::GameObject& o) { (force = &o.addComponent<BlastForce>())->WideAngle = true; }, seed);
        b.pushedThisStep();
        EXPECT_GE(force->move.x, -180.f);
        EXPECT_LT(force->move.x, 180.f);
        widest = std::max(widest, std::abs(force->move.x));
    }
    EXPECT_GT(widest, 45.f);
}

TEST(BlastRotation, HoldsASpinOfAtMost22RadiansPerSecondForOneSecond) {
    BlastRotation* spin = nullptr;
    Body b([&](plat::GameObject& o) { spin = &o.addComponent<BlastRotation>(); });
    b.t.seconds(0.5);
    const plat::Vec3 w = b.rb->angularVelocity();
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::abs(w[i]), 22.f);
        EXPECT_EQ(w[i], std::floor(w[i])) << "whole numbers";
    }
    EXPECT_FLOAT_EQ(spin->SpinTime, 0.2f);
    b.t.seconds(0.6);
    b.rb->setAngularVelocity({0, 0, 0}); // what drag would do; the hold is over
    b.t.seconds(0.2);
    EXPECT_EQ(b.rb->angularVelocity(), plat::Vec3(0.f));
}

TEST(BlastRotation, TheFastSpinsCanExceedTheBodysUsualCap) {
    BlastRotation* spin = nullptr;
    Body b([&](plat::GameObject& o) {
        spin = &o.addComponent<BlastRotation>();
        spin->ExtraSpin = true;
        spin->ExtraSpinTime = 2.f;
        spin->randomExtraTime = true;
    });
    b.t.seconds(0.1);
    EXPECT_GE(spin->ExtraSpinTime, -2.f);
    EXPECT_LE(spin->ExtraSpinTime, 2.f);
    EXPECT_EQ(b.rb->angularVelocity().z, 0.f);
    EXPECT_GE(b.rb->maxAngularVelocity, 1112.f * std::sqrt(2.f));
    spin->BlastBird();
    b.t.seconds(0.1);
    const plat::Vec3 w = b.rb->angularVelocity();
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
    spin->StartSpin();
    b.t.seconds(0.1);
    for (int i = 0; i < 3; ++i) EXPECT_LT(std::abs(b.rb->angularVelocity()[i]), 1000.f + 1.f);
}

TEST(BlastRotation, WithoutABodyNothingHappens) {
    test::EffectsWorld t;
    plat::GameObject& o = t.object("Bird");
    auto& spin = o.addComponent<BlastRotation>();
    o.setActive(true);
    t.seconds(1);
    spin.StartSpin();
    spin.BlastBird();
    t.seconds(2);
    EXPECT_TRUE(t.log.recorded().empty());
}
