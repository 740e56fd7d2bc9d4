// Ambient turning helpers.
#include "world/AmbientSteering.h"

#include <cmath>

namespace ambient {

using plat::Quat;
using plat::Vec3;

namespace {
// Turns directions into look rotations, handing back the current rotation when a direction is too
// short or too steep to give a heading.
constexpr float kTiny = 1e-5f;
}

Quat horizontalLook(Quat current, Vec3 from, Vec3 to) {
    Vec3 flat = to - from;
    flat.y = 0.f;
    // Written as a negated comparison, the test also catches NaN.
    if (!(glm::length(flat) > kTiny)) return current;
    return plat::lookRotation(flat, plat::kUp);
}

Quat aimAlong(Quat current, Vec3 direction) {
    const float len = glm::length(direction);
    if (!(len > kTiny)) return current;
    const float across = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // The limit scales with length: a direction 1000 long needs more than 0.01 of horizontal
    // reach.
    if (!(across > kTiny * len)) return current;
    return plat::lookRotation(direction, plat::kUp);
}

} // namespace ambient
