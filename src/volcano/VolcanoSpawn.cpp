// Spawning helpers shared by the volcano's thrown material.
#include "volcano/VolcanoSpawn.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "volcano/SpentCopies.h"

#include <cmath>

using namespace plat;

namespace volcano {

GameObject* spawnRandom(const Component& by, const Templates& list, Vec3 position, Quat rotation) {
    if (list.empty()) return nullptr;
    GameObject* original = list[static_cast<std::size_t>(by.random().range(0, static_cast<int>(list.size())))].get();
    if (!original) return nullptr;
    GameObject* copy = by.instantiate(*original, position, rotation);
    if (copy) removeWhenSpent(by, *copy);
    return copy;
}

bool lookAlong(Vec3 direction, Quat& out) {
    float length = magnitude(direction);
    if (!(length > 1e-5f)) return false;
    Vec3 d = direction / length;
    // World up cannot serve as the up of a view straight up or down.
    Vec3 up = std::abs(glm::dot(d, kUp)) > 0.999f ? kForward : kUp;
    out = lookRotation(d, up);
    return true;
}

Quat lookAlongOr(Vec3 direction, Quat fallback) {
    Quat q;
    return lookAlong(direction, q) ? q : fallback;
}

} // namespace volcano
