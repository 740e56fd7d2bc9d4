// The walkers' route curve: a chain of straight legs through the route points, walked at the pace a
// centripetal Catmull-Rom knot spacing gives, with an arc-length table to walk it at an even speed.
// Both walker kinds (passengers and lifeboat crew) evaluate their routes with these functions.
#pragma once

#include "platform/Math.h"

#include <cstddef>
#include <vector>

namespace route {

/// The next knot after `tPrevious`: tPrevious + max(|pb - pa|, 1e-4)^alpha (never a zero interval).
float GetKnotInterval(float tPrevious, plat::Vec3 pa, plat::Vec3 pb, float alpha);

/// The point at fraction `u` of the leg p1 -> p2 (p0 and p3 are its neighbours). Every blend is clamped, so
/// the result stays on the straight leg; the knots only set how fast it advances. `tightness` in [0, 1]
/// sets the knot exponent 0.5 + 0.25 x tightness.
plat::Vec3 GetCentripetalCatmullRom(plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2, plat::Vec3 p3, float u,
                                    float tightness);

/// The knots of the leg that starts at each point (t1, t2, t3 after t0 = 0), which depend on the points
/// alone: a walker keeps them with its route, so that walking needs no powers.
struct LegKnots {
    float t1 = 0.f, t2 = 0.f, t3 = 0.f;
    float alpha = 0.625f; ///< the exponent they were made with
    bool still = false;   ///< the first or second interval is too short to blend: the leg stays at its start
};
std::vector<LegKnots> legKnots(const std::vector<plat::Vec3>& points, float tightness);

/// The route point at parameter t in [0, 1] of `points` (t = i / (n - 1) is point i), in the points' own
/// space. An empty list gives the origin. With `knots` from legKnots (for the same points and tightness)
/// the result is the same, only cheaper.
plat::Vec3 pointAt(const std::vector<plat::Vec3>& points, float t, float tightness);
plat::Vec3 pointAt(const std::vector<plat::Vec3>& points, const std::vector<LegKnots>& knots, float t);

/// The same point carried into the world by `toWorld` (the liner root's current local-to-world matrix).
inline plat::Vec3 worldPointAt(const std::vector<plat::Vec3>& points, const std::vector<LegKnots>& knots, float t,
                               const plat::Mat4& toWorld) {
    return plat::Vec3(toWorld * plat::Vec4(pointAt(points, knots, t), 1.f));
}

/// The rotation by `r`'s yaw alone: upright in the world, facing where `r` faces on the horizontal.
plat::Quat yawOnly(plat::Quat r);

/// Arc-length samples of a route: the parameter and the distance walked at each sample.
struct ArcLengthTable {
    std::vector<float> cumulativeLengths;
    std::vector<float> tSamples;

    /// Samples the route `sampleCount` times (at least 2) through `toWorld`; returns the total length,
    /// raised to 0.01 when smaller.
    float build(const std::vector<plat::Vec3>& points, const std::vector<LegKnots>& knots, const plat::Mat4& toWorld,
                int sampleCount);

    /// The parameter at distance `d` along the route: 1 past the end or with fewer than two samples.
    /// `hint` (kept by the caller, 0 at first) starts the scan where the previous lookup ended, so a walker
    /// whose distance only grows scans each sample once over its whole walk; any value gives the same result.
    float distanceToT(float d, std::size_t* hint = nullptr) const;
};

} // namespace route
