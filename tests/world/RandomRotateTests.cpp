// The spinner: its axes and modes, the crash spin that must stay finite, and the fan.
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/RandomRotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Puts a spinner on an object, lets time pass and measures how far the object has turned. Options
// are set before the switch-on, and some tests then change the running values or start the fan by
// hand. The steady modes are compared with an exact rotation, while the crash spin and the tumble
// are checked for staying finite and for really moving.
struct Spinner {
    test::EffectsWorld t;
    RandomRotate* r = nullptr;
    explicit Spinner(const std::function<void(RandomRotate&)>& setUp, std::uint64_t seed = 1) : t(seed) {
        plat::GameObject& o = t.object("Fan");
        r = &o.addComponent<RandomRotate>();
        setUp(*r);
        o.setActive(true);
    }
    plat::Quat rot() const { return r->transform().rotation(); }
    // The angle from no rotation at all, which equals the turn made because the object starts
    // unrotated.
    float turned() const { return plat::angleBetween(plat::identityQuat(), rot()); }
};

// One infinite or undefined component spoils the whole rotation, so all four are checked.
bool finite(plat::Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

} // namespace

TEST(RandomRotate, SteadyTurnsAboutTheLocalAxes) {
    struct Case {
        const char* label;
        bool d1, d2, d3;
        plat::Vec3 axis;
    };
    for (Case c : {Case{"down", true, false, false, -plat::kUp}, Case{"forward", false, true, false, plat::kForward},
                   Case{"right", false, false, true, plat::kRight}}) {
        Spinner s([&](RandomRotate& r) {
            r.Direction1 = c.d1, r.Direction2 = c.d2, r.Direction3 = c.d3;
            r.ts = 45.f;
        });
        s.t.seconds(1.0);
        const plat::Quat want = plat::angleAxis(45.f, c.axis);
        // 45 degrees a second for one second. A single 0.02 s step turns 0.9 degrees, so the
        // tolerance of 0.5 also catches one step too many or too few.
        EXPECT_NEAR(plat::angleBetween(s.rot(), want), 0.f, 0.5f) << c.label;
    }
}

TEST(RandomRotate, TheCrashSpinTurnsAboutTheVerticalAndStaysFinite) {
    Spinner s([](RandomRotate& r) {
        r.ChopperCrash = true;
        r.ts = 90.f;
    });
    const plat::Vec3 fwd0 = s.r->transform().forward();
    s.t.seconds(20); // 1000 doublings: the running value is long past the float range
    // A float overflows after about 128 doublings, so nearly the whole run happens beyond that
    // point.
    ASSERT_TRUE(finite(s.rot()));
    const plat::Vec3 up = s.r->transform().up();
    EXPECT_NEAR(up.y, 1.f, 1e-4f) << "only a turn about the vertical";
    // Staying finite is not enough: a spin that simply stopped turning would pass the checks
    // above.
    EXPECT_GT(plat::angleBetween(fwd0, s.r->transform().forward()), 1.f);
}

TEST(RandomRotate, ACrashSpinWithNothingToDoubleTurnsNothing) {
    Spinner s([](RandomRotate& r) {
        r.ChopperCrash = true;
        r.ts = 90.f;
    });
    s.t.seconds(0.02);
    // Zero doubled stays zero however many steps run, so the object must hold the rotation it has
    // now.
    s.r->ra = 0.f;
    const plat::Quat before = s.rot();
    s.t.seconds(2);
    EXPECT_NEAR(plat::angleBetween(before, s.rot()), 0.f, 1e-3f);
}

TEST(RandomRotate, TheRandomTumbleTheFanAndTheCollisionStop) {
    Spinner tumble([](RandomRotate& r) {
        r.DirectionRandom = true;
        r.ts = 30.f;
    });
    tumble.t.seconds(2);
    EXPECT_GT(tumble.turned(), 1.f);
    EXPECT_FLOAT_EQ(tumble.r->ra1, -1.1f);
    EXPECT_TRUE(finite(tumble.rot()));

    Spinner fan([](RandomRotate& r) {
        r.AirCon = true;
        r.ts = 90.f;
    });
    fan.t.seconds(1);
    EXPECT_NEAR(fan.turned(), 0.f, 1e-4f) << "the fan is off until started";
    fan.r->StartAircon();
    // The fan runs for 20 s and then switches itself off; the checks fall at 19.9 and 20.1 s.
    fan.t.seconds(19.9);
    EXPECT_TRUE(fan.r->SwithOn);
    fan.t.seconds(0.2);
    EXPECT_FALSE(fan.r->SwithOn);

    Spinner stopped([](RandomRotate& r) { r.ts = -3.f; });
    // The contact is handed straight to the object, so no collider or physics step is needed to
    // set it off.
    stopped.t.world->deliverContact(stopped.r->gameObject(), plat::ContactEvent::CollisionEnter, plat::Contact{});
    EXPECT_TRUE(stopped.r->TurnStop);
    stopped.t.seconds(0.2); // ten steps: -3 rises by 1 a step to 1 and stays
    // Four steps take -3 to 1, and the other six show that it goes no further.
    EXPECT_FLOAT_EQ(stopped.r->ts, 1.f);
}

TEST(RandomRotate, AStartDrawOfTheRateAndTheStartTilt) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Spinner s(
            [](RandomRotate& r) {
                // ra and ra1 first serve as the bounds for the draw of ts, here 10 to 20. By the
                // end of the first step both hold new values, ra just above 10 and ra1 within the
                // tilt range from -4 up to 4.
                r.RandomDirSpe = true;
                r.ra = 10.f;
                r.ra1 = 20.f;
            },
            seed);
        s.t.seconds(0.02);
        EXPECT_GE(s.r->ts, 10.f);
        EXPECT_LE(s.r->ts, 20.f);
        EXPECT_GE(s.r->ra1, -4.f);
        EXPECT_LT(s.r->ra1, 4.f);
        EXPECT_GT(s.r->ra, 10.f);
        EXPECT_LE(s.r->ra, 11.f);
    }
}
