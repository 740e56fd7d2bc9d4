// The walkers' route curve: the pace along a leg, coincident points, the cached knots and the table.
#include "people/RouteCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using plat::Vec3;

// The start point also serves as its own predecessor, so the walk sets off slowly: a quarter of
// the parameter covers only 0.13 of the leg and half of it 0.44, while at u = 0.75 it is slightly
// ahead, at 0.77.
TEST(RouteCurve, FirstLegPaceAtDefaultTightness) {
    const Vec3 p0{0, 0, 0}, p1{0, 0, 0}, p2{1, 0, 0}, p3{2, 0, 0};
    struct Case {
        float u, x;
    } cases[] = {{0.f, 0.f}, {0.25f, 0.13f}, {0.5f, 0.44f}, {0.75f, 0.77f}, {1.f, 1.f}};
    for (const Case& c : cases) {
        Vec3 p = route::GetCentripetalCatmullRom(p0, p1, p2, p3, c.u, 0.5f);
        // The expected values have two decimals, so the tolerance sits just above half a unit of
        // the last one.
        EXPECT_NEAR(p.x, c.x, 0.006f) << "u = " << c.u;
        EXPECT_EQ(p.y, 0.f);
        EXPECT_EQ(p.z, 0.f);
    }
    // Evenly spaced neighbours: half way is the middle.
    EXPECT_FLOAT_EQ(route::GetCentripetalCatmullRom({-1, 0, 0}, p1, p2, p3, 0.5f, 0.5f).x, 0.5f);
}

TEST(RouteCurve, StaysOnTheStraightLegWhateverTheNeighbours) {
    const Vec3 p1{0, 0, 0}, p2{1, 1, 0};
    for (float u = 0.f; u <= 1.f; u += 0.1f) {
        // Both neighbours lie far off the line, yet at tightness 1 they must not bend the leg or
        // push it past either end.
        Vec3 p = route::GetCentripetalCatmullRom({5, -3, 2}, p1, p2, {-4, 7, 1}, u, 1.f);
        EXPECT_NEAR(p.x, p.y, 1e-5f);
        EXPECT_NEAR(p.z, 0.f, 1e-6f);
        EXPECT_GE(p.x, -1e-6f);
        EXPECT_LE(p.x, 1.f + 1e-6f);
    }
}

TEST(RouteCurve, CoincidentPointsGiveAFlooredKnotAndNoNaN) {
    const float alpha = 0.625f;
    // Equal points have no distance between them, and the spline divides by knot differences. The
    // floor keeps the interval above zero: 1e-4 to the power 0.625 is about 0.0032.
    EXPECT_FLOAT_EQ(route::GetKnotInterval(0.f, {1, 1, 1}, {1, 1, 1}, alpha), std::pow(1e-4f, alpha));
    Vec3 p = route::GetCentripetalCatmullRom({1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0.5f, 0.5f);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_FLOAT_EQ(p.x, 1.f);
}

TEST(RouteCurve, CachedKnotsGiveTheSamePointsAndRoutePointsSitAtTheirParameters) {
    std::vector<Vec3> pts{{0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0.05f}, {0.3f, 0.02f, 0.05f}, {0.32f, 0, -0.1f}};
    auto knots = route::legKnots(pts, 0.3f);
    for (float t = 0.f; t <= 1.f; t += 0.01f) {
        Vec3 a = route::pointAt(pts, t, 0.3f), b = route::pointAt(pts, knots, t);
        EXPECT_NEAR(glm::length(a - b), 0.f, 1e-6f) << t;
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Five points make four legs, and each leg gets an equal share of the parameter whatever
        // its length, so the third point sits at 2 / 4 = 0.5.
        Vec3 p = route::pointAt(pts, knots, static_cast<float>(i) / 4.f);
        EXPECT_NEAR(glm::length(p - pts[i]), 0.f, 1e-6f) << i;
    }
}

TEST(RouteCurve, TableWalksTheRouteByDistance) {
    std::vector<Vec3> pts{{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0.5f}};
    auto knots = route::legKnots(pts, 0.5f);
    route::ArcLengthTable table;
    float length = table.build(pts, knots, plat::Mat4(2.f), 1); // at least two samples; the world doubles lengths
    EXPECT_EQ(table.tSamples.size(), 2u);
    EXPECT_GT(length, 0.01f);
    length = table.build(pts, knots, plat::Mat4(1.f), 300);
    EXPECT_NEAR(length, 1.f, 1e-3f); // the coincident pair adds nothing
    std::size_t hint = 0;
    for (float d = 0.f; d < 1.2f; d += 0.05f) {
        float plain = table.distanceToT(d);
        EXPECT_FLOAT_EQ(table.distanceToT(d, &hint), plain) << d;
        Vec3 at = route::pointAt(pts, knots, plain);
        // The route runs along x first and then along z, so the two coordinates add up to the
        // distance walked: 0.7 lies at x 0.5, z 0.2.
        if (d <= 1.f) { EXPECT_NEAR(std::abs(at.x) + std::abs(at.z), d, 0.01f) << d; }
    }
    EXPECT_EQ(table.distanceToT(5.f), 1.f);
    // An empty table answers 1, the same as a distance past the end.
    EXPECT_EQ(route::ArcLengthTable{}.distanceToT(0.2f), 1.f);
}

TEST(RouteCurve, YawOnlyKeepsTheHeadingUpright) {
    plat::Quat tilted = plat::quatFromEuler({20.f, 70.f, -15.f});
    plat::Quat upright = route::yawOnly(tilted);
    Vec3 e = plat::eulerFromQuat(upright);
    EXPECT_NEAR(e.y, 70.f, 1e-3f);
    // The yaw alone could match on a heading that still leans; the up vector shows that pitch and
    // roll are gone.
    EXPECT_NEAR((upright * plat::kUp).y, 1.f, 1e-6f);
}
