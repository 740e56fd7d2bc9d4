// Spawning helpers shared by the volcano's thrown material: a random template copy at a pose, and the turn that
// looks along a surface normal.
#pragma once

#include "platform/Math.h"
#include "platform/Ref.h"

#include <vector>

namespace plat {
class Component;
class GameObject;
} // namespace plat

namespace volcano {

using Templates = std::vector<plat::Ref<plat::GameObject>>;

/// Copies a uniformly chosen entry of `list` at a world pose through `by`'s scene; nullptr for an empty list or
/// an absent entry. A copy that is a spent one-shot effect is removed after its particles' lifetime.
plat::GameObject* spawnRandom(const plat::Component& by, const Templates& list, plat::Vec3 position,
                              plat::Quat rotation);

/// The rotation looking along `direction` with world up; a direction along the vertical (a hit on flat ground
/// or the flat sea, a bomb falling straight down) takes world forward as its up instead, and a zero direction
/// gives nothing so that the caller keeps its own rotation.
bool lookAlong(plat::Vec3 direction, plat::Quat& out);

/// The same, with `fallback` when the direction is zero.
plat::Quat lookAlongOr(plat::Vec3 direction, plat::Quat fallback);

} // namespace volcano
