// Euler conversions, scalar and vector helpers, rotation helpers and rounding.
#include "platform/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace plat {

namespace {

// Below this length a direction is treated as missing.
constexpr float kTinyLength = 1e-5f;

float dot4(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

// A unit quaternion, or the identity when `q` has no usable length.
Quat normalizedQuat(Quat q) {
    float len = std::sqrt(dot4(q, q));
    if (!(len > 0.f) || !std::isfinite(len)) return identityQuat();
    return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

// Some unit vector perpendicular to the unit vector `v`, preferring the given candidates in order.
Vec3 perpendicularTo(Vec3 v, Vec3 first, Vec3 second) {
    Vec3 p = normalizedOrZero(projectOnPlane(first, v));
    if (magnitude(p) > 0.5f) return p;
    return normalizedOrZero(projectOnPlane(second, v));
}

} // namespace

// ---- Euler angles -------------------------------------------------------------------------------------

Quat angleAxis(float degrees, Vec3 axis) {
    // A unit axis (the usual constant ones) needs no division: its length is exactly 1.
    if (glm::dot(axis, axis) == 1.f) {
        if (!std::isfinite(degrees)) return identityQuat();
        return glm::angleAxis(glm::radians(degrees), axis);
    }
    float len = glm::length(axis);
    if (!(len > 0.f) || !std::isfinite(len) || !std::isfinite(degrees)) return identityQuat();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

namespace {
// The half-angle cosine and sine of a turn in degrees; a turn that is not finite is none.
struct HalfTurn {
    float c = 1.f, s = 0.f;
};
[[gnu::always_inline]] inline HalfTurn halfTurn(float degrees) {
    if (!std::isfinite(degrees)) return {};
    if (degrees == 0.f) return {1.f, degrees}; // exactly what cos and sin give, the sign of the zero included
    float a = glm::radians(degrees) * 0.5f;
    return {std::cos(a), std::sin(a)};
}
// Below this many degrees (but not zero) products of the half-angle sines can underflow to a signed zero.
constexpr float kTinyTurn = 1e-10f;
bool tinyTurn(float degrees) { return degrees != 0.f && std::fabs(degrees) < kTinyTurn; }
} // namespace

Quat quatFromEuler(Vec3 d) {
    // The turns about y, x and z multiplied out as y * x * z, which gives every bit that three angleAxis
    // turns give. The parts that are exactly zero are zero whatever the angles; "+ 0.f" gives such a part
    // the positive sign the full product leaves it, and tiny turns take the full product.
    if (tinyTurn(d.x) || tinyTurn(d.y) || tinyTurn(d.z))
        return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
    HalfTurn y = halfTurn(d.y), x = halfTurn(d.x), z = halfTurn(d.z);
    float w = y.c * x.c, a = y.c * x.s, b = y.s * x.c, c = -(y.s * x.s); // y * x
    return Quat((w * z.c - c * z.s) + 0.f, (a * z.c + b * z.s) + 0.f, (b * z.c - a * z.s) + 0.f,
                (w * z.s + c * z.c) + 0.f);
}

float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.f;
    float r = std::fmod(degrees, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}

Vec3 eulerFromQuat(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else { // gimbal lock: put the whole turn into y
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

// ---- scalar helpers -----------------------------------------------------------------------------------

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return clamp01((v - a) / (b - a));
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return to * t + from * (1.f - t);
}

float moveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + sign(target - cur) * maxDelta;
}

float moveTowardsAngle(float cur, float target, float maxDelta) {
    float delta = deltaAngle(cur, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(cur, cur + delta, maxDelta);
}

float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float repeat(float t, float length) {
    if (!(length > 0.f) || !std::isfinite(length) || !std::isfinite(t)) return 0.f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land a hair below zero or on `length` itself; both mean the start of the cycle.
    if (r < 0.f || r >= length) r = 0.f;
    return r;
}

float pingPong(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    t = repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

// ---- vector helpers -----------------------------------------------------------------------------------

Vec3 moveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 diff = target - cur;
    float dist = glm::length(diff);
    if (dist == 0.f || (maxDelta >= 0.f && dist <= maxDelta)) return target;
    return cur + diff / dist * maxDelta;
}

Vec3 normalizedOrZero(Vec3 v) {
    float len = glm::length(v);
    if (!(len > kTinyLength) || !std::isfinite(len)) return Vec3(0.f);
    return v / len;
}

Vec3 projectOnPlane(Vec3 v, Vec3 normal) {
    float sq = glm::dot(normal, normal);
    if (!(sq > std::numeric_limits<float>::epsilon())) return v;
    return v - normal * (glm::dot(v, normal) / sq);
}

float angleBetween(Vec3 a, Vec3 b) {
    if (glm::dot(a, a) * glm::dot(b, b) < 1e-30f) return 0.f;
    // atan2 keeps its precision near 0 and 180 degrees, where acos of a dot product loses it.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return angleBetween(from, to) * sign(glm::dot(axis, glm::cross(from, to)));
}

// ---- rotations ----------------------------------------------------------------------------------------

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    a = normalizedQuat(a);
    b = normalizedQuat(b);
    float d = dot4(a, b);
    if (d < 0.f) {
        b = -b;
        d = -d;
    }
    if (d > 0.9995f) return nlerp(a, b, t); // nearly equal: the linear blend is exact enough and stable
    float theta = std::acos(std::fmin(d, 1.f));
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return normalizedQuat(a * wa + b * wb);
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot4(a, b) < 0.f) b = -b;
    return normalizedQuat(a * (1.f - t) + b * t);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0.f)) return identityQuat();
    Vec3 right = normalizedOrZero(glm::cross(up, f));
    // Parallel or missing up: any right works; prefer the one a level object would have.
    if (glm::length(right) < 0.5f) right = perpendicularTo(f, kRight, kForward);
    Vec3 trueUp = glm::cross(f, right);
    glm::mat3 m(right, trueUp, f); // columns: where x, y and z go
    return normalizedQuat(glm::quat_cast(m));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = normalizedOrZero(from);
    Vec3 b = normalizedOrZero(to);
    if (a == Vec3(0.f) || b == Vec3(0.f)) return identityQuat();
    float d = glm::dot(a, b);
    if (d < -0.999999f) {
        Vec3 axis = perpendicularTo(a, kUp, kRight);
        return Quat(0.f, axis.x, axis.y, axis.z);
    }
    Vec3 c = glm::cross(a, b);
    return normalizedQuat(Quat(1.f + d, c.x, c.y, c.z));
}

float angleBetween(Quat a, Quat b) {
    Quat d = normalizedQuat(glm::conjugate(normalizedQuat(a)) * normalizedQuat(b));
    float vecLen = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return glm::degrees(2.f * std::atan2(vecLen, std::fabs(d.w)));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle == 0.f || maxDegrees >= angle) return to;
    return slerp(from, to, maxDegrees / angle);
}

Quat inverse(Quat q) {
    float n = dot4(q, q);
    if (!(n > 0.f) || !std::isfinite(n)) return identityQuat();
    Quat c = glm::conjugate(q);
    return Quat(c.w / n, c.x / n, c.y / n, c.z / n);
}

// ---- float comparison and rounding --------------------------------------------------------------------

bool approximately(float a, float b) {
    float tol =
        std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tol;
}

double roundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    double f = std::floor(v);
    double frac = v - f; // exact for every double
    double r;
    if (frac > 0.5) r = f + 1.0;
    else if (frac < 0.5) r = f;
    else r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    return r == 0.0 ? std::copysign(0.0, v) : r; // -0.4 reads back as -0
}

int roundToInt(float v) {
    if (std::isnan(v)) return 0;
    double r = roundHalfEven(static_cast<double>(v));
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}

} // namespace plat
