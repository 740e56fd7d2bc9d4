// Snapping onto the nearest door.
#include "people/FindDoor.h"

#include "platform/GameObject.h"

#include <limits>

using namespace plat;

// Finds the nearest object with the target tag once, at creation, and takes over its position and
// rotation; SwitchTags later works on that same object. With no match the object stays where it
// was placed.
void FindDoor::onCreate() {
    closestDoor_ = FindClosestTarget();
    if (Transform* door = closestDoor_.get()) transform().setPositionAndRotation(door->position(), door->rotation());
}

Transform* FindDoor::FindClosestTarget() const {
    const Vec3 here = transform().position();
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (GameObject* o : findAllWithTag(targetTag)) {
        const float d = distance(o->transform().position(), here);
        // Strictly nearer only: of two equally near, the first found stays.
        if (d < bestDistance) best = &o->transform(), bestDistance = d;
    }
    return best;
}

void FindDoor::SwitchTags() {
    if (Transform* door = closestDoor_.get()) door->gameObject().setTag("Doors");
}
