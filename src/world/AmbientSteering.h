// Turning helpers shared by the ambient life: looks that keep their rotation when the direction says
// nothing, the slow turn toward a target rotation, and the nearest-target search of the heading controllers.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

#include <vector>

namespace ambient {

/// The rotation that looks from `from` toward `to` along the ground (height dropped, world up as up);
/// `current` when `to` is straight above or below `from`.
plat::Quat horizontalLook(plat::Quat current, plat::Vec3 from, plat::Vec3 to);

/// The rotation that looks along `direction` in full 3D with world up as up; `current` when the direction
/// is zero or vertical, where no heading follows from it.
plat::Quat aimAlong(plat::Quat current, plat::Vec3 direction);

/// Whether a target rotation is still unset (all four components 0).
inline bool isUnset(plat::Quat q) { return q.x == 0.f && q.y == 0.f && q.z == 0.f && q.w == 0.f; }

/// `current` blended toward `target` by `weight` (normalised, clamped to [0, 1]); unchanged while the
/// target is unset. In line: every bird and sea creature turns by it each physics step.
inline plat::Quat turnToward(plat::Quat current, plat::Quat target, float weight) {
    if (isUnset(target)) return current;
    return plat::nlerp(current, target, weight);
}

/// The nearest of `candidates` to `own` by squared distance, examined in order (a candidate replaces the
/// nearest so far only when strictly nearer). After each candidate `aimPoint` becomes `aim(nearest so far)`,
/// so each candidate draws fresh offsets. With no candidate `aimPoint` keeps its value; returns nullptr.
template <class Aim>
plat::GameObject* nearestAim(const std::vector<plat::GameObject*>& candidates, plat::Vec3 own, plat::Vec3& aimPoint,
                             Aim&& aim) {
    plat::GameObject* nearest = nullptr;
    float best = 0.f;
    for (plat::GameObject* c : candidates) {
        if (!c) continue;
        const plat::Vec3 d = c->transform().position() - own;
        const float d2 = glm::dot(d, d);
        if (!nearest || d2 < best) nearest = c, best = d2;
        aimPoint = aim(nearest->transform().position());
    }
    return nearest;
}

} // namespace ambient
