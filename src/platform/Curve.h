// A curve of keys with tangents, evaluated as cubic Hermite segments and held flat outside its keys.
#pragma once

#include <vector>

namespace plat {

/// One key: the value at a time and the slopes (value per unit time) arriving and leaving. An infinite
/// slope makes the segment it touches a step that holds the earlier key's value.
struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class Curve {
public:
    /// Keys in time order; call normalize() after filling them out of order.
    std::vector<CurveKey> keys;

    /// The value at time `t`: 0 with no keys, the first or last key's value before or after the keys, else
    /// the Hermite blend of the two keys around `t`. Keys out of order are read as if sorted.
    float evaluate(float t) const;

    /// Sorts the keys by time (keys at one time keep their order) and drops keys whose time is not finite.
    void normalize();

    /// A straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with flat ends, easing in and out.
    static Curve easeInOut(float t0, float v0, float t1, float v1);
    /// The same value at every time.
    static Curve constant(float v);

    friend bool operator==(const Curve&, const Curve&) = default;
};

} // namespace plat
