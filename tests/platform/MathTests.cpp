// Axes, Euler angles, scalar and vector helpers, rotation helpers, float comparison and rounding.
#include "platform/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Pins down the results of the maths helpers, bad and borderline input included. Results that must
// be an exact value, such as a reached target, a clamped bound or the fallback for bad input, are
// compared exactly; most results of trigonometry get a tolerance. The rotation tests share a few
// comparison helpers, and the blend tests run once for each of the two blend functions. The tests
// keep no state between them and can run in any order.
void expectVec(Vec3 expected, Vec3 actual, float tol = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Same rotation, whichever of the two quaternions stands for it.
void expectSameRotation(Quat expected, Quat actual, float degreesTol = 1e-3f) {
    // This relies on angleBetween giving 0 for q and -q, which AngleBetweenRotations checks
    // directly.
    EXPECT_LT(angleBetween(expected, actual), degreesTol);
}

void expectUnit(Quat q) { EXPECT_NEAR(1.f, std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z), 1e-5f); }

} // namespace

// ---- axes and Euler angles ----------------------------------------------------------------------------

TEST(MathEuler, PositiveTurnsFollowTheAxes) {
    expectVec(kRight, rotate(angleAxis(90.f, kUp), kForward));
    expectVec(-kUp, rotate(angleAxis(90.f, kRight), kForward)); // positive pitch looks down
    expectVec(kRight, rotate(quatFromEuler({0.f, 90.f, 0.f}), kForward));
    expectVec(kForward, rotate(angleAxis(90.f, Vec3(0.f, 5.f, 0.f)), -kRight)); // axis length does not matter
}

// A zero axis has no direction, and an infinite or NaN one cannot be brought to unit length. The
// result must be exactly no turn, as NaN parts would spread into everything the rotation touches.
TEST(MathEuler, BadAxisGivesIdentity) {
    float inf = std::numeric_limits<float>::infinity();
    for (Vec3 axis : {Vec3(0.f), Vec3(inf, 0.f, 0.f), Vec3(std::nanf(""), 1.f, 0.f)})
        EXPECT_EQ(identityQuat(), angleAxis(45.f, axis));
    EXPECT_EQ(identityQuat(), angleAxis(std::nanf(""), kUp));
}

TEST(MathEuler, AppliesZThenXThenY) {
    // x first, then y: forward pitches down, and yaw leaves down alone. The other order would give right.
    expectVec(-kUp, rotate(quatFromEuler({90.f, 90.f, 0.f}), kForward));
    // z first, then x: right rolls up, then up pitches to forward. The other order would give up.
    expectVec(kForward, rotate(quatFromEuler({90.f, 0.f, 90.f}), kRight));
}

TEST(MathEuler, EulerTurnIsBitForBitThreeAxisTurns) {
    // Scene poses and dumps depend on every bit, the sign of a zero included.
    const float inf = std::numeric_limits<float>::infinity();
    // All 29 values are tried on all three axes, 24389 combinations. They cover both zeros, values
    // too small to change a cosine, a denormal (-1e-40), quarter and full turns, large angles and
    // non-finite ones.
    const std::vector<float> angles = {0.f,   -0.f,       1e-30f, -1e-30f, -1e-40f,      1e-10f, 2e-10f, 0.001f,
                                       1.f,   -1.f,       30.f,   45.f,    89.9f,        90.f,   -90.f,  135.f,
                                       180.f, -180.f,     270.f,  359.f,   360.f,        -360.f, 720.f,  1e6f,
                                       -1e7f, 12345.678f, inf,    -inf,    std::nanf("")};
    // Integers are compared because float equality takes 0 and -0 for the same and a NaN for
    // different from itself.
    auto bits = [](Quat q) {
        std::uint32_t b[4];
        std::memcpy(b, &q, sizeof b);
        return std::vector<std::uint32_t>(b, b + 4);
    };
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                // The rightmost factor acts first, so this turns about z, then x, then y. It is
                // the reference that quatFromEuler has to match.
                Quat old = angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
                ASSERT_EQ(bits(old), bits(quatFromEuler({x, y, z}))) << x << " " << y << " " << z;
            }
    // A hand-written generator gives the same angles with every standard library; the unsigned
    // product simply wraps at 32 bits.
    std::uint32_t state = 12345;
    for (int i = 0; i < 100000; ++i) {
        Vec3 a;
        for (int k = 0; k < 3; ++k) {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly. Divided by 2^24 they give 0 up to but not
            // including 1, which becomes -720 up to 720 degrees.
            a[k] = (static_cast<float>(state >> 8) / 16777216.f - 0.5f) * 1440.f;
            if (state % 5 == 0) a[k] = state % 2 ? -0.f : 0.f; // zero turns take their own path
            // The exponent runs from -40 to 19, so some angles become tiny or huge. A zero set on
            // the line before stays zero.
            if (state % 7 == 0) a[k] *= std::pow(10.f, static_cast<float>(state % 60) - 40.f);
        }
        Quat old = angleAxis(a.y, kUp) * angleAxis(a.x, kRight) * angleAxis(a.z, kForward);
        ASSERT_EQ(bits(old), bits(quatFromEuler(a))) << a.x << " " << a.y << " " << a.z;
    }
}

TEST(MathEuler, ReadsBackTheSameAngles) {
    // Each pitch lies below 90 or above 270 and the other angles within 0 to 360, so each rotation
    // has only this one reading in that form. Outside it another triple can come back, as in the
    // next test.
    const std::vector<Vec3> table = {{0, 0, 0},    {30, 40, 50},  {10, 0, 0},    {0, 200, 0},    {0, 0, 359},
                                     {89, 45, 10}, {271, 10, 20}, {300, 350, 1}, {45, 180, 180}, {5, 355, 90}};
    for (Vec3 a : table) {
        SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
        // The tolerance is wider than usual because pitches of 89 and 271 are close to gimbal
        // lock, where small errors in the quaternion grow.
        expectVec(a, eulerFromQuat(quatFromEuler(a)), 2e-3f);
    }
}

TEST(MathEuler, AnyAnglesReadBackInRangeAsTheSameRotation) {
    // These cannot all come back as written. A pitch of 100, for example, is the same rotation as
    // {80, 180, 180}.
    const std::vector<Vec3> table = {{-30, -40, -50}, {100, 0, 0},   {180, 0, 0},  {720, -720, 360},
                                     {90, 30, 40},    {270, 30, 40}, {-90, 10, 0}, {0, -0.0001f, 0}};
    for (Vec3 a : table) {
        SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
        Vec3 back = eulerFromQuat(quatFromEuler(a));
        for (float c : {back.x, back.y, back.z}) {
            EXPECT_GE(c, 0.f);
            EXPECT_LT(c, 360.f);
        }
        expectSameRotation(quatFromEuler(a), quatFromEuler(back));
    }
}

TEST(MathEuler, GimbalLockPutsTheTurnIntoY) {
    for (float x : {90.f, 270.f}) {
        // At a pitch of 90 or 270, yaw and roll turn about the same vertical line, so only their
        // difference or sum is left. For 90 that is 30 - 40 = -10, read as 350; for 270 it is 30 +
        // 40 = 70.
        Vec3 back = eulerFromQuat(quatFromEuler({x, 30.f, 40.f}));
        EXPECT_NEAR(x, back.x, 1e-2f);
        EXPECT_EQ(0.f, back.z);
        expectSameRotation(quatFromEuler({x, 30.f, 40.f}), quatFromEuler(back), 2e-2f);
    }
}

TEST(MathEuler, WrapDegrees) {
    EXPECT_EQ(350.f, wrapDegrees(-10.f));
    EXPECT_EQ(0.f, wrapDegrees(720.f));
    float tiny = wrapDegrees(-1e-8f); // 360 - 1e-8 rounds to 360, which is out of range
    EXPECT_GE(tiny, 0.f);
    EXPECT_LT(tiny, 360.f);
    // Infinity has no remainder, so the result is set to 0 and not left as NaN.
    EXPECT_EQ(0.f, wrapDegrees(std::numeric_limits<float>::infinity()));
}

// ---- scalar helpers -----------------------------------------------------------------------------------

TEST(MathScalar, ClampAndBlends) {
    EXPECT_EQ(2.f, clamp(5.f, -1.f, 2.f));
    EXPECT_EQ(-1.f, clamp(-5.f, -1.f, 2.f));
    EXPECT_EQ(0.5f, clamp(0.5f, -1.f, 2.f));
    EXPECT_EQ(0.f, clamp01(-3.f));
    EXPECT_EQ(1.f, clamp01(3.f));

    // The fraction is held to 0 to 1, so 1.5 ends at 20; the unclamped form goes on to 10 + 1.5 *
    // 10 = 25.
    EXPECT_EQ(20.f, lerp(10.f, 20.f, 1.5f));
    EXPECT_EQ(10.f, lerp(10.f, 20.f, -1.f));
    EXPECT_EQ(15.f, lerp(10.f, 20.f, 0.5f));
    EXPECT_EQ(25.f, lerpUnclamped(10.f, 20.f, 1.5f));
    expectVec({1.f, 2.f, 3.f}, lerp(Vec3(0.f), Vec3(1.f, 2.f, 3.f), 7.f));

    EXPECT_EQ(0.25f, inverseLerp(10.f, 20.f, 12.5f));
    EXPECT_EQ(1.f, inverseLerp(10.f, 20.f, 30.f));
    // A falling range works too: (17.5 - 20) / (10 - 20) = 0.25.
    EXPECT_EQ(0.25f, inverseLerp(20.f, 10.f, 17.5f));
    // An empty range would divide by zero; the answer is 0.
    EXPECT_EQ(0.f, inverseLerp(5.f, 5.f, 5.f));

    EXPECT_FLOAT_EQ(5.f, smoothStep(0.f, 10.f, 0.5f));
    EXPECT_FLOAT_EQ(1.5625f, smoothStep(0.f, 10.f, 0.25f)); // 3t^2 - 2t^3, not linear
    // The last argument is a fraction, not a position between 2 and 12, so 4 is clamped to 1 and
    // gives the end value.
    EXPECT_FLOAT_EQ(12.f, smoothStep(2.f, 12.f, 4.f));
    EXPECT_FLOAT_EQ(2.f, smoothStep(2.f, 12.f, -4.f));
}

TEST(MathScalar, AnglesAndCycles) {
    struct Case {
        float a, b, delta;
    };
    // The result is the shortest signed turn from a to b, above -180 and up to 180. From 10 to 350
    // the difference of 340 becomes -20, and half a turn is +180 whichever way it is asked.
    for (Case c : std::vector<Case>{{10, 350, -20},
                                    {350, 10, 20},
                                    {0, 180, 180},
                                    {180, 0, 180},
                                    {0, -180, 180},
                                    {720, 30, 30},
                                    {-30, 30, 60},
                                    {5, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(c.delta, deltaAngle(c.a, c.b), 1e-4f);
    }
    // Unlike the C remainder, which would keep -1, negative input wraps up into the range.
    EXPECT_FLOAT_EQ(359.f, repeat(-1.f, 360.f));
    EXPECT_EQ(0.f, repeat(720.f, 360.f));
    EXPECT_FLOAT_EQ(0.5f, repeat(2.5f, 1.f));
    // A length of zero or less has no range to wrap into and gives 0.
    EXPECT_EQ(0.f, repeat(3.f, 0.f));
    EXPECT_EQ(0.f, repeat(3.f, -2.f));
    // -1e-8 + 360 rounds to 360 in a float, which is just outside the range.
    float edge = repeat(-1e-8f, 360.f);
    EXPECT_GE(edge, 0.f);
    EXPECT_LT(edge, 360.f);

    // The value climbs to the length and falls back, with a period of twice the length. With
    // length 2, 3 is on the way down (4 - 3 = 1), 5 is on the next climb (5 - 4 = 1), and -1 wraps
    // to 3.
    EXPECT_FLOAT_EQ(1.f, pingPong(3.f, 2.f));
    EXPECT_FLOAT_EQ(1.f, pingPong(5.f, 2.f));
    EXPECT_FLOAT_EQ(2.f, pingPong(2.f, 2.f));
    EXPECT_FLOAT_EQ(1.f, pingPong(-1.f, 2.f));
    EXPECT_EQ(0.f, pingPong(1.f, 0.f));

    EXPECT_EQ(1.f, sign(0.f));
    // Negative zero counts as positive as well, so the sign must come from a comparison and not
    // from the sign bit.
    EXPECT_EQ(1.f, sign(-0.f));
    EXPECT_EQ(1.f, sign(3.f));
    EXPECT_EQ(-1.f, sign(-3.f));
}

TEST(MathScalar, MoveTowardsLandsExactlyOnTarget) {
    float v = 0.f;
    int steps = 0;
    // The bound on the steps ends the loop if the value never equals the target.
    while (v != 1.f && steps < 100) {
        float next = moveTowards(v, 1.f, 0.1f);
        EXPECT_LE(next, 1.f);
        v = next;
        ++steps;
    }
    EXPECT_EQ(1.f, v);
    // 0.1 is not exact in binary, so ten steps may stop just short of 1 and an eleventh is
    // allowed.
    EXPECT_LE(steps, 11);
    EXPECT_EQ(1.f, moveTowards(1.f, 1.f, 0.1f));
    EXPECT_FLOAT_EQ(-0.5f, moveTowards(0.f, -3.f, 0.5f));

    const Vec3 target(0.3f, -1.7f, 2.9f);
    Vec3 p(5.f, 5.f, 5.f);
    for (int i = 0; i < 100 && p != target; ++i) {
        Vec3 next = moveTowards(p, target, 0.7f);
        // The small allowance is for rounding in the step and in the distance measured here.
        EXPECT_LE(distance(p, next), 0.7f + 1e-5f);
        p = next;
    }
    EXPECT_EQ(target, p);
    // The distance is zero here, so dividing by it to get a direction would give NaN.
    EXPECT_EQ(target, moveTowards(target, target, 0.f));
}

TEST(MathScalar, MoveTowardsAngleGoesTheShortWay) {
    EXPECT_FLOAT_EQ(355.f, moveTowardsAngle(350.f, 10.f, 5.f));
    // From 0 to 300 the short way is -60, so the step goes down. The result is -5 and is not
    // wrapped to 355.
    EXPECT_FLOAT_EQ(-5.f, moveTowardsAngle(0.f, 300.f, 5.f));
    // The turn left is 20, which is less than the step, so the target comes back as given: 10, not
    // 350 + 20 = 370.
    EXPECT_EQ(10.f, moveTowardsAngle(350.f, 10.f, 30.f));
    EXPECT_EQ(300.f, moveTowardsAngle(0.f, 300.f, 90.f));
}

// ---- vector helpers -----------------------------------------------------------------------------------

TEST(MathVector, AnglesAndPlanes) {
    EXPECT_NEAR(90.f, angleBetween(kForward, kRight), 1e-4f);
    EXPECT_NEAR(180.f, angleBetween(Vec3(1, 2, 3), Vec3(-2, -4, -6)), 1e-3f);
    EXPECT_NEAR(0.f, angleBetween(Vec3(1, 2, 3), Vec3(2, 4, 6)), 1e-3f);
    // A zero vector has no direction; the angle is 0 rather than NaN.
    EXPECT_EQ(0.f, angleBetween(Vec3(0.f), kRight));

    EXPECT_NEAR(90.f, signedAngle(kForward, kRight, kUp), 1e-4f);
    EXPECT_NEAR(-90.f, signedAngle(kRight, kForward, kUp), 1e-4f);
    // About up this turn would be +45; turning the axis over changes the sign.
    EXPECT_NEAR(-45.f, signedAngle(kForward, Vec3(1, 0, 1), -kUp), 1e-4f);

    expectVec({1.f, 0.f, 3.f}, projectOnPlane({1.f, 2.f, 3.f}, kUp));
    // The normal need not be unit length. Without dividing by its squared length, 16, the height
    // of 2 would not be removed correctly.
    expectVec({1.f, 0.f, 3.f}, projectOnPlane({1.f, 2.f, 3.f}, {0.f, 4.f, 0.f}));
    expectVec({1.f, 2.f, 3.f}, projectOnPlane({1.f, 2.f, 3.f}, Vec3(0.f)));

    expectVec({0.6f, 0.8f, 0.f}, normalizedOrZero({3.f, 4.f, 0.f}));
    // A vector this short counts as having no direction.
    EXPECT_EQ(Vec3(0.f), normalizedOrZero({1e-6f, 0.f, 0.f}));
    EXPECT_EQ(Vec3(0.f), normalizedOrZero({std::numeric_limits<float>::infinity(), 0.f, 0.f}));
    EXPECT_FLOAT_EQ(5.f, magnitude({3.f, 4.f, 0.f}));
    EXPECT_FLOAT_EQ(5.f, distance({1.f, 1.f, 1.f}, {1.f, 4.f, 5.f}));
}

// ---- rotations ----------------------------------------------------------------------------------------

using Blend = Quat (*)(Quat, Quat, float);

// The parameter is the blend function itself, so slerp and nlerp must both pass the same tests.
class MathBlend : public testing::TestWithParam<Blend> {};

TEST_P(MathBlend, ClampsTheFraction) {
    Blend blend = GetParam();
    Quat a = angleAxis(10.f, kUp), b = angleAxis(80.f, kRight);
    expectSameRotation(a, blend(a, b, -1.f));
    expectSameRotation(b, blend(a, b, 2.f));
    expectSameRotation(a, blend(a, b, 0.f));
    expectSameRotation(b, blend(a, b, 1.f));
}

TEST_P(MathBlend, TakesTheShorterWay) {
    Blend blend = GetParam();
    Quat q90 = angleAxis(90.f, kUp);
    expectSameRotation(angleAxis(45.f, kUp), blend(identityQuat(), q90, 0.5f));
    // -q90 is the same rotation, but its dot product with the identity is negative. Unless one
    // sign is flipped, the blend takes the long way and its middle is not 45 degrees.
    expectSameRotation(angleAxis(45.f, kUp), blend(identityQuat(), -q90, 0.5f)); // same end, other sign
    // 270 degrees one way is 90 the other way, so the middle is at -45.
    expectSameRotation(angleAxis(-45.f, kUp), blend(identityQuat(), angleAxis(270.f, kUp), 0.5f));
    Quat mid = blend(identityQuat(), -q90, 0.5f);
    // The plain average of these two, once the signs agree, is only about 0.92 long, so nlerp has
    // to normalise it.
    expectUnit(mid);
}

INSTANTIATE_TEST_SUITE_P(SlerpAndNlerp, MathBlend, testing::Values<Blend>(&slerp, &nlerp),
                         [](const testing::TestParamInfo<Blend>& c) {
                             // Names the runs after the function, so a failure shows which blend
                             // it was instead of an index.
                             return std::string(c.param == &slerp ? "slerp" : "nlerp");
                         });

// Only slerp is held to this: a tenth of the way through 120 degrees must be 12 degrees. A
// normalised straight blend moves unevenly, so nlerp is not tested here.
TEST(MathRotation, SlerpKeepsEvenAngularSpeed) {
    Quat q = angleAxis(120.f, Vec3(1.f, 1.f, 0.f));
    for (float t : {0.1f, 0.25f, 0.7f})
        EXPECT_NEAR(120.f * t, angleBetween(identityQuat(), slerp(identityQuat(), q, t)), 1e-2f);
}

TEST(MathRotation, LookRotationTurnsForwardAndKeepsUp) {
    // The last entry points almost straight up, where the sideways direction comes from a very
    // small horizontal part.
    const std::vector<Vec3> forwards = {kForward, -kForward, kRight, {1, 1, 1}, {-3, -0.5f, 2}, {0, 0.999f, 0.01f}};
    for (Vec3 f : forwards) {
        SCOPED_TRACE(testing::Message() << f.x << " " << f.y << " " << f.z);
        Quat q = lookRotation(f);
        expectUnit(q);
        expectVec(normalizedOrZero(f), rotate(q, kForward));
        EXPECT_NEAR(0.f, rotate(q, kRight).y, 1e-5f); // no roll
        // Together with the level right side this rules out a result that is upside down.
        EXPECT_GT(rotate(q, kUp).y, 0.f);
    }
    expectSameRotation(identityQuat(), lookRotation(kForward));
    expectSameRotation(angleAxis(90.f, kUp), lookRotation({5.f, 0.f, 0.f}));
    // A chosen up rolls the result.
    expectVec(kRight, rotate(lookRotation(kForward, kRight), kUp));
}

TEST(MathRotation, LookRotationEdgeCases) {
    EXPECT_EQ(identityQuat(), lookRotation(Vec3(0.f)));
    EXPECT_EQ(identityQuat(), lookRotation(Vec3(std::nanf(""), 0.f, 1.f)));
    // Forward along up, or a missing up: still a proper rotation that turns +z to forward.
    for (auto [f, up] : std::vector<std::pair<Vec3, Vec3>>{
             {kUp, kUp}, {-kUp, kUp}, {{0, 5, 0}, kUp}, {kRight, -kRight}, {{1, 2, 3}, Vec3(0.f)}}) {
        // When forward and up lie on one line their cross product is zero and gives no sideways
        // axis, so another one has to be chosen.
        Quat q = lookRotation(f, up);
        expectUnit(q);
        expectVec(normalizedOrZero(f), rotate(q, kForward));
        EXPECT_NEAR(0.f, glm::dot(rotate(q, kUp), rotate(q, kForward)), 1e-5f);
    }
    // Looking straight up or down is a plain pitch, without a spin about the vertical.
    expectSameRotation(angleAxis(-90.f, kRight), lookRotation(kUp));
    // Positive pitch looks down, hence +90 for down here and -90 for up above.
    expectSameRotation(angleAxis(90.f, kRight), lookRotation(-kUp));
}

TEST(MathRotation, FromToRotation) {
    // Besides ordinary pairs the table has exactly opposite ones. Their cross product is zero, so
    // the axis has to be picked another way, and vectors off the main axes show that the picked
    // axis really is perpendicular.
    const std::vector<std::pair<Vec3, Vec3>> table = {
        {kForward, kRight},     {kForward, kForward},      {{1, 2, 3}, {-2, 0.5f, 4}},
        {{0, 0, 3}, {0, 7, 0}}, {kForward, -kForward},     {kUp, -kUp},
        {kRight, -kRight},      {{1, 2, 3}, {-1, -2, -3}}, {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f}}};
    for (auto [from, to] : table) {
        SCOPED_TRACE(testing::Message() << from.x << " " << from.y << " " << from.z << " -> " << to.x << " " << to.y
                                        << " " << to.z);
        Quat q = fromToRotation(from, to);
        expectUnit(q);
        expectVec(normalizedOrZero(to), rotate(q, normalizedOrZero(from)));
        // Many rotations take one vector to the other; comparing angles makes sure there is no
        // extra spin about the target.
        EXPECT_NEAR(angleBetween(from, to), angleBetween(identityQuat(), q), 1e-2f); // the smallest turn
    }
    // Turning around on the level is a turn about up, which keeps up.
    expectVec(kUp, rotate(fromToRotation(kForward, -kForward), kUp));
    EXPECT_EQ(identityQuat(), fromToRotation(Vec3(0.f), kUp));
    EXPECT_EQ(identityQuat(), fromToRotation(kUp, Vec3(0.f)));
}

TEST(MathRotation, AngleBetweenRotations) {
    EXPECT_NEAR(90.f, angleBetween(identityQuat(), angleAxis(90.f, kUp)), 1e-3f);
    EXPECT_NEAR(90.f, angleBetween(identityQuat(), angleAxis(270.f, kUp)), 1e-3f);
    EXPECT_NEAR(180.f, angleBetween(identityQuat(), angleAxis(180.f, kRight)), 1e-3f);
    EXPECT_NEAR(0.f, angleBetween(angleAxis(30.f, kUp), -angleAxis(30.f, kUp)), 1e-3f);
    EXPECT_NEAR(50.f, angleBetween(angleAxis(30.f, kUp), angleAxis(-20.f, kUp)), 1e-3f);
    // Tiny angles are hard to get from an arccosine: a dot product one float step below 1 would
    // already read as about 0.04 degrees, far above this tolerance.
    EXPECT_NEAR(0.f, angleBetween(angleAxis(1e-3f, kUp), angleAxis(1e-3f, kUp)), 1e-4f);
}

TEST(MathRotation, RotateTowardsStepsAndLands) {
    Quat target = angleAxis(90.f, kUp);
    Quat step = rotateTowards(identityQuat(), target, 30.f);
    EXPECT_NEAR(30.f, angleBetween(identityQuat(), step), 1e-3f);
    EXPECT_NEAR(60.f, angleBetween(step, target), 1e-3f);
    // 60 degrees are left and 100 allowed, so the target itself is returned and exact equality
    // holds.
    EXPECT_EQ(target, rotateTowards(step, target, 100.f));
    Quat q = identityQuat();
    // Nine steps of 10 degrees cover the 90. The tenth takes up rounding, and it must not leave a
    // target already reached.
    for (int i = 0; i < 10; ++i) q = rotateTowards(q, target, 10.f);
    EXPECT_EQ(target, q);
    // A negative step does not turn away from the target; the rotation stays where it is.
    expectSameRotation(identityQuat(), rotateTowards(identityQuat(), target, -5.f));
}

TEST(MathRotation, InverseUndoesTheTurn) {
    Quat q = quatFromEuler({20.f, 70.f, -15.f});
    Vec3 v(1.f, -2.f, 0.5f);
    expectVec(v, rotate(inverse(q), rotate(q, v)));
    Quat scaled(2.f * q.w, 2.f * q.x, 2.f * q.y, 2.f * q.z); // not unit length
    // The scaled quaternion has length 2, so its conjugate alone would give a product of length 4;
    // the inverse has to divide by the squared length.
    expectSameRotation(identityQuat(), scaled * inverse(scaled));
    // Here that squared length is 0, and the identity stands in for an inverse that does not
    // exist.
    EXPECT_EQ(identityQuat(), inverse(Quat(0.f, 0.f, 0.f, 0.f)));
}

// ---- float comparison and rounding --------------------------------------------------------------------

TEST(MathCompare, Approximately) {
    const float dmin = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool equal;
    };
    // The allowed gap grows with the size of the values: 0.5 passes at a million, where 2 does
    // not. Next to zero a fixed floor takes over: 7 of the smallest float steps still count as
    // equal and 8 do not, so 1e-30 already differs from 0.
    for (Case c : std::vector<Case>{{1.f, 1.f, true},
                                    {0.f, 0.f, true},
                                    {0.f, -0.f, true},
                                    {1.f, 1.f + 1.2e-7f, true},
                                    {1.f, 1.00001f, false},
                                    {1e6f, 1e6f + 0.5f, true},
                                    {1e6f, 1e6f + 2.f, false},
                                    {-1.f, 1.f, false},
                                    {0.f, 7.f * dmin, true},
                                    {0.f, 8.f * dmin, false},
                                    {0.f, 1e-30f, false},
                                    {1e-30f, 1e-30f * (1.f + 1e-7f), true}}) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(c.equal, approximately(c.a, c.b));
        // Swapping the values must not change the answer.
        EXPECT_EQ(c.equal, approximately(c.b, c.a));
    }
}

TEST(MathCompare, RoundHalfEven) {
    struct Case {
        double v, rounded;
    };
    // Ties go to the even neighbour. The last entries catch rounding done by adding 0.5 and taking
    // the floor: the largest double below 0.5 would become 1, and 2^52 + 1 would become 2^52 + 2,
    // because those sums are themselves rounded.
    for (Case c : std::vector<Case>{{0.5, 0},
                                    {1.5, 2},
                                    {2.5, 2},
                                    {3.5, 4},
                                    {-0.5, 0},
                                    {-1.5, -2},
                                    {-2.5, -2},
                                    {2.4, 2},
                                    {2.6, 3},
                                    {-2.6, -3},
                                    {0.49999999999999994, 0},
                                    {4503599627370497.0, 4503599627370497.0},
                                    {1e300, 1e300}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(c.rounded, roundHalfEven(c.v));
    }
    // The table cannot show the sign of a zero, as 0 == -0, so it is checked here: -0.4 rounds to
    // negative zero.
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.4)));
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));

    EXPECT_EQ(0, roundToInt(0.5f));
    EXPECT_EQ(2, roundToInt(1.5f));
    EXPECT_EQ(2, roundToInt(2.5f));
    EXPECT_EQ(0, roundToInt(-0.5f));
    EXPECT_EQ(-2, roundToInt(-1.5f));
    // The largest float below 0.5; adding 0.5 to it in float would round up to 1.
    EXPECT_EQ(0, roundToInt(0.49999997f));
    EXPECT_EQ(0, roundToInt(std::nanf("")));
    // Values beyond the int range stop at its ends. A plain cast would be undefined there, as it
    // would for the NaN above.
    EXPECT_EQ(INT_MAX, roundToInt(3e9f));
    EXPECT_EQ(INT_MIN, roundToInt(-3e9f));
}
