// The simple bird mover.
#include "world/AnimalMovementJobSystem.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace plat;

// Gathers the tagged objects once at start and keeps the transforms of those active at that
// moment. Each frame one job then moves these along their own forward axis, so an object activated
// later is not picked up.
void AnimalMovementJobSystem::onStart() {
    const std::vector<GameObject*> found = findAllWithTag("Animal");
    Animals.assign(found.begin(), found.end());
    std::vector<Transform*> shown;
    shown.reserve(found.size());
    for (GameObject* o : found)
        if (o->activeInHierarchy()) shown.push_back(&o->transform());
    transformArray.assign(shown);
}

void AnimalMovementJobSystem::onFrame() {
    transformArray.dropDestroyed();
    if (transformArray.empty()) return;
    // The step is worked out once and captured by value, so the job reads no component state: 5
    // units/s over 0.02 s gives 0.1 units.
    const float step = mySpeed * time().deltaTime();
    transformArray.run([step](std::size_t, Pose& pose) { pose.position += rotate(pose.rotation, kForward) * step; });
}

void AnimalMovementJobSystem::onDestroy() { transformArray.clear(); }
