// Horizontal follow.
#include "world/TransformFollow.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace plat;

// Eases the object toward the target's x and z; at followSpeed 5 and 0.02 s frames it covers a
// tenth of the gap.
void TransformFollow::onFrame() {
    Transform* t = target.get();
    if (!t) return;
    const Vec3 own = transform().position();
    const Vec3 goal(t->position().x, own.y, t->position().z);
    transform().setPosition(lerp(own, goal, clamp01(followSpeed * time().deltaTime())));
}
