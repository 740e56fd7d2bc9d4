// Value types and the math helpers the game shares: axes, Euler angles, scalar steps and blends, rotations.
//
// Sections: types and axes; Euler angles; scalar helpers; vector helpers; rotations; float comparison and rounding.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace plat {

// ---- types and axes -----------------------------------------------------------------------------------

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Axes: x right, y up, z forward.
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};

/// The identity rotation.
inline Quat identityQuat() { return Quat(1.f, 0.f, 0.f, 0.f); }

/// Rotation of `degrees` about `axis` (need not be unit length; a zero or non-finite axis gives the identity).
/// A positive angle about y takes forward to right.
Quat angleAxis(float degrees, Vec3 axis);

// ---- Euler angles -------------------------------------------------------------------------------------

/// Euler angles (x, y, z) in degrees to a rotation: by z about z, then x about x, then y about y (Ry*Rx*Rz).
Quat quatFromEuler(Vec3 degrees);

/// The Euler angles of a rotation, each in [0, 360). At gimbal lock (x = 90 or 270) z reads 0 and y takes
/// the whole turn about the vertical.
Vec3 eulerFromQuat(Quat q);

/// Wraps an angle in degrees into [0, 360); a non-finite angle gives 0.
float wrapDegrees(float degrees);

// ---- scalar helpers -----------------------------------------------------------------------------------

/// `v` limited to [lo, hi]; when lo > hi, values below lo give lo and the rest above hi give hi.
inline float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
/// `v` limited to [0, 1].
inline float clamp01(float v) { return clamp(v, 0.f, 1.f); }
/// a + (b - a) * t for any t; `lerp` clamps t to [0, 1] first.
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
/// The fraction t in [0, 1] at which `v` lies between a and b; 0 when a == b.
float inverseLerp(float a, float b, float v);
/// Eased blend from `from` to `to`: t clamped to [0, 1], then 3t^2 - 2t^3.
float smoothStep(float from, float to, float t);
/// `cur` moved toward `target` by at most `maxDelta`; returns exactly `target` once within reach.
/// A negative step moves away from the target.
float moveTowards(float cur, float target, float maxDelta);
/// As moveTowards, for angles in degrees: goes the shorter way round and lands exactly on `target`
/// (the result is not wrapped).
float moveTowardsAngle(float cur, float target, float maxDelta);
/// The shortest signed turn in degrees from angle a to angle b, in (-180, 180].
float deltaAngle(float a, float b);
/// `t` wrapped into [0, length); 0 when length is not positive or either argument is not finite.
float repeat(float t, float length);
/// `t` bounced back and forth between 0 and length; 0 when length is not positive.
float pingPong(float t, float length);
/// 1 for zero and positive values, -1 for negative ones.
inline float sign(float v) { return v >= 0.f ? 1.f : -1.f; }

// ---- vector helpers -----------------------------------------------------------------------------------

/// a + (b - a) * t with t clamped to [0, 1].
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}
/// `cur` moved in a straight line toward `target` by at most `maxDelta`; exactly `target` once within reach.
Vec3 moveTowards(Vec3 cur, Vec3 target, float maxDelta);
/// Length of `v`.
inline float magnitude(Vec3 v) { return glm::length(v); }
/// Distance between two points.
inline float distance(Vec3 a, Vec3 b) { return glm::length(b - a); }
/// `v` scaled to unit length; zero when its length is below 1e-5 or not finite.
Vec3 normalizedOrZero(Vec3 v);
/// `v` with its part along `normal` removed; `v` itself when the normal is (nearly) zero.
Vec3 projectOnPlane(Vec3 v, Vec3 normal);
/// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is zero.
float angleBetween(Vec3 a, Vec3 b);
/// Angle in degrees from `from` to `to`, positive when the turn is positive about `axis` (forward to right
/// about up is +90).
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);

// ---- rotations ----------------------------------------------------------------------------------------

/// Spherical blend of rotations, t clamped to [0, 1], along the shorter way.
Quat slerp(Quat a, Quat b, float t);
/// Normalised linear blend of rotations, t clamped to [0, 1], along the shorter way.
Quat nlerp(Quat a, Quat b, float t);
/// The rotation that turns +z to `forward` and keeps +y as close to `up` as it can. A zero forward gives
/// the identity; a forward parallel to `up` (or a zero up) takes some other up perpendicular to it.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
/// The smallest rotation that turns direction `from` to direction `to`. Opposite directions turn half round
/// (about up when that is perpendicular); a zero vector gives the identity.
Quat fromToRotation(Vec3 from, Vec3 to);
/// The angle in degrees, [0, 180], of the rotation that takes a to b.
float angleBetween(Quat a, Quat b);
/// `from` turned toward `to` by at most `maxDegrees`; exactly `to` once within reach; a negative step
/// stays at `from`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
/// The inverse rotation; the identity for a zero quaternion.
Quat inverse(Quat q);
/// `v` rotated by `q`.
inline Vec3 rotate(Quat q, Vec3 v) { return q * v; }

// ---- float comparison and rounding --------------------------------------------------------------------

/// True when |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
bool approximately(float a, float b);
/// Rounds to the nearest whole number, halves to the even one (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
/// Non-finite values come back unchanged.
double roundHalfEven(double v);
/// roundHalfEven to an int; NaN gives 0 and values out of range give the nearest int limit.
int roundToInt(float v);

} // namespace plat
