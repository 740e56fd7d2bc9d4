// Curve evaluation and the common curve shapes.
#include "platform/Curve.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Evaluates keyed curves: evaluate holds the end values outside the keys, and between them finds
// the two neighbours of t and has hermite blend them. The binary search needs finite times in
// order, which ready checks on each call; when that fails, a normalized copy is evaluated and the
// curve itself stays unchanged.
bool ready(const std::vector<CurveKey>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!std::isfinite(keys[i].time)) return false;
        if (i > 0 && keys[i].time < keys[i - 1].time) return false;
    }
    return true;
}

float hermite(const CurveKey& k0, const CurveKey& k1, float t) {
    float dt = k1.time - k0.time;
    if (!(dt > 0.f)) return k1.value;
    // Tangents are slopes per unit time; the unit segment needs them per segment length.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    // An infinite slope would turn the sum below into infinity or NaN, so the segment holds its
    // earlier value instead.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // Halfway, h00 and h01 are both 0.5, so flat tangents between 0 and 10 give 5.
    float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    float h10 = s3 - 2.f * s2 + s;
    float h01 = -2.f * s3 + 3.f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

} // namespace

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (!ready(keys)) {
        Curve sorted = *this;
        sorted.normalize();
        return sorted.evaluate(t);
    }
    // The negated test also sends a NaN time to the first key.
    if (keys.size() == 1 || !(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const CurveKey& k) { return time < k.time; });
    return hermite(*(next - 1), *next, t);
}

void Curve::normalize() {
    // NaN times must go before the sort, since they break the ordering it relies on.
    std::erase_if(keys, [](const CurveKey& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    Curve c;
    c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    return c;
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
    Curve c;
    c.keys = {{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}};
    return c;
}

Curve Curve::constant(float v) {
    Curve c;
    c.keys = {{0.f, v, 0.f, 0.f}};
    return c;
}

} // namespace plat
