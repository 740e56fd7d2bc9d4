// The near-viewer switch.
#include "world/CheckPlayerDistance.h"

#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Time.h"

using namespace plat;

// Counts down in physics steps, with the first check after about half a second and later ones at
// the full interval. If either transform is missing, the group keeps its state until the next
// check.
void CheckPlayerDistance::onStart() {
    TU = 0.5f;
    target1 = &transform();
}

void CheckPlayerDistance::onPhysicsStep() {
    TU -= time().deltaTime();
    if (TU >= 0.f) return;
    TU = kInterval;
    const Transform* own = target1.get();
    const Transform* cam = PlayerCAM.get();
    if (own && cam) show(SubHolder, distance(own->position(), cam->position()) < kNear);
}
