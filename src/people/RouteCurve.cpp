// The walkers' route curve and its arc-length table.
#include "people/RouteCurve.h"

#include <algorithm>
#include <cmath>

using plat::Quat;
using plat::Vec3;

namespace route {

namespace {

// lerp(a, b, clamp01(num / den)), kept inline: a walker evaluates six of these twice a frame. Every knot
// interval is positive, so the fraction is always finite.
inline Vec3 blend(Vec3 a, Vec3 b, float num, float den) {
    const float f = std::clamp(num / den, 0.f, 1.f);
    return a + (b - a) * f;
}

} // namespace

// Knots accumulate: a distance of 4 with alpha 0.5 lies 2 after the previous knot. The floor on
// the distance keeps coincident points from giving a zero divisor in the blends.
float GetKnotInterval(float tPrevious, Vec3 pa, Vec3 pb, float alpha) {
    return tPrevious + std::pow(std::max(plat::distance(pa, pb), 1e-4f), alpha);
}

namespace {

// Tightness is clamped first, so the exponent stays between 0.5 and 0.75; the default tightness of
// 0.5 gives 0.625.
float alphaOf(float tightness) { return 0.5f + 0.25f * plat::clamp01(tightness); }

LegKnots knotsOf(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float alpha) {
    LegKnots k;
    k.t1 = GetKnotInterval(0.f, p0, p1, alpha);
    k.t2 = GetKnotInterval(k.t1, p1, p2, alpha);
    k.t3 = GetKnotInterval(k.t2, p2, p3, alpha);
    k.alpha = alpha;
    k.still = plat::approximately(k.t1, 0.f) || plat::approximately(k.t2, k.t1);
    return k;
}

/// The pyramid of clamped blends over one leg with its knots.
Vec3 legPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, const LegKnots& k, float u) {
    // tau never leaves [t1, t2], so the clamps turn a1 into p1 and a3 into p2, and all later
    // blends stay between those two. With knots 1, 2, 3 and u = 0.25, a2 is 0.25 along the leg, b1
    // about 0.156 and b2 about 0.344, so the result is about 0.203: the pace varies, the path does
    // not.
    const float t0 = 0.f, t1 = k.t1, t2 = k.t2, t3 = k.t3;
    if (k.still) return p1;
    const float tau = t1 + (t2 - t1) * std::clamp(u, 0.f, 1.f); // clamp01, in place
    const Vec3 a1 = blend(p0, p1, tau - t0, t1 - t0);
    const Vec3 a2 = blend(p1, p2, tau - t1, t2 - t1);
    const Vec3 a3 = blend(p2, p3, tau - t2, t3 - t2);
    const Vec3 b1 = blend(a1, a2, tau - t0, t2 - t0);
    const Vec3 b2 = blend(a2, a3, tau - t1, t3 - t1);
    return blend(b1, b2, tau - t1, t2 - t1);
}

// A leg index and the fraction walked along that leg.
struct LegAt {
    int k;
    float u;
};

LegAt legAt(int m, float t) {
    // Every leg takes an equal share of t, whatever its length. Five points at t = 0.6 give 2.4:
    // leg 2, fraction 0.4. At t = 1 the leg index is the last point itself with fraction 0, which
    // yields that point.
    const float scaled = static_cast<float>(m - 1) * t;
    const int k = static_cast<int>(std::floor(scaled));
    return {k, scaled - static_cast<float>(k)};
}

Vec3 pointOf(const std::vector<Vec3>& points, int i) {
    const int m = static_cast<int>(points.size());
    // Repeats the first or last point where a leg lacks a neighbour. The list must not be empty,
    // since the clamp would have its bounds reversed.
    return points[static_cast<std::size_t>(std::clamp(i, 0, m - 1))];
}

} // namespace

Vec3 GetCentripetalCatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u, float tightness) {
    return legPoint(p0, p1, p2, p3, knotsOf(p0, p1, p2, p3, alphaOf(tightness)), u);
}

std::vector<LegKnots> legKnots(const std::vector<Vec3>& points, float tightness) {
    const float alpha = alphaOf(tightness);
    const int m = static_cast<int>(points.size());
    // One entry per point, including the last, because t = 1 looks up a leg starting there.
    // pointAt also uses the equal sizes to recognise matching knots.
    std::vector<LegKnots> out(points.size());
    for (int k = 0; k < m; ++k)
        out[static_cast<std::size_t>(k)] =
            knotsOf(pointOf(points, k - 1), pointOf(points, k), pointOf(points, k + 1), pointOf(points, k + 2), alpha);
    return out;
}

Vec3 pointAt(const std::vector<Vec3>& points, float t, float tightness) {
    const int m = static_cast<int>(points.size());
    if (m == 0) return Vec3(0.f);
    const LegAt at = legAt(m, t);
    return GetCentripetalCatmullRom(pointOf(points, at.k - 1), pointOf(points, at.k), pointOf(points, at.k + 1),
                                    pointOf(points, at.k + 2), at.u, tightness);
}

Vec3 pointAt(const std::vector<Vec3>& points, const std::vector<LegKnots>& knots, float t) {
    const int m = static_cast<int>(points.size());
    if (m == 0) return Vec3(0.f);
    const LegAt at = legAt(m, t);
    const Vec3 p0 = pointOf(points, at.k - 1), p1 = pointOf(points, at.k), p2 = pointOf(points, at.k + 1),
               p3 = pointOf(points, at.k + 2);
    const auto k = static_cast<std::size_t>(std::clamp(at.k, 0, m - 1));
    // Only the counts are compared. Whoever moves points without changing their number must
    // rebuild the knots.
    if (knots.size() == points.size() && at.k >= 0 && at.k < m) return legPoint(p0, p1, p2, p3, knots[k], at.u);
    // Knots of other points: make this leg's afresh.
    return legPoint(p0, p1, p2, p3, knotsOf(p0, p1, p2, p3, knots.empty() ? alphaOf(0.5f) : knots[0].alpha), at.u);
}

Quat yawOnly(Quat r) {
    // With rotations read as Ry * Rx * Rz and x in [-90, 90], the forward axis gives the yaw directly.
    const Vec3 f = r * plat::kForward;
    // A forward axis that is almost vertical has no horizontal part for atan2 to measure, so the
    // yaw comes from the Euler angles instead.
    if (f.x * f.x + f.z * f.z < 1e-12f) return plat::angleAxis(plat::eulerFromQuat(r).y, plat::kUp);
    return plat::angleAxis(glm::degrees(std::atan2(f.x, f.z)), plat::kUp);
}

float ArcLengthTable::build(const std::vector<Vec3>& points, const std::vector<LegKnots>& knots,
                            const plat::Mat4& toWorld, int sampleCount) {
    // Two samples at least, so that n - 1 below is never zero and both ends of the route are in
    // the table.
    const int n = std::max(2, sampleCount);
    cumulativeLengths.assign(static_cast<std::size_t>(n), 0.f);
    tSamples.assign(static_cast<std::size_t>(n), 0.f);
    float length = 0.f;
    Vec3 previous{0.f};
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // Distances are measured after toWorld, so any scale in the matrix counts towards the
        // length.
        const Vec3 p = plat::Vec3(toWorld * plat::Vec4(pointAt(points, knots, t), 1.f));
        if (i > 0) length += plat::distance(p, previous);
        previous = p;
        tSamples[static_cast<std::size_t>(i)] = t;
        cumulativeLengths[static_cast<std::size_t>(i)] = length;
    }
    // Only the returned total is raised, so a caller can divide by it; the table keeps the
    // measured lengths.
    return std::max(length, 0.01f);
}

float ArcLengthTable::distanceToT(float d, std::size_t* hint) const {
    const std::size_t n = cumulativeLengths.size();
    if (n < 2 || tSamples.size() != n) return 1.f;
    std::size_t i = hint ? std::clamp<std::size_t>(*hint, 1, n - 1) : 1;
    // Lengths never fall along the table, so the scan may start late only when the sample before it is short.
    if (i > 1 && !(cumulativeLengths[i - 1] < d)) i = 1;
    for (; i < n; ++i) {
        if (d > cumulativeLengths[i]) continue;
        if (hint) *hint = i;
        const float l0 = cumulativeLengths[i - 1];
        const float l1 = cumulativeLengths[i];
        // Interpolates inside the segment found. With lengths 0, 2, 6 at t 0, 0.5, 1, a distance
        // of 3 is a quarter into the second segment and gives 0.625. Equal lengths would divide
        // zero by zero, so they take the earlier sample.
        const float f = l1 == l0 ? 0.f : std::clamp((d - l0) / (l1 - l0), 0.f, 1.f);
        return tSamples[i - 1] + (tSamples[i] - tSamples[i - 1]) * f;
    }
    // Past the last sample the hint stays on it, so later lookups beyond the end do not rescan the
    // table.
    if (hint) *hint = n - 1;
    return 1.f;
}

} // namespace route
