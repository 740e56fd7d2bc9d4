// Self-driven animals.
#include "world/FollowMotion2.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "world/AmbientSteering.h"

using namespace plat;

// Swims an animal along its own facing while it turns slowly toward rot2. Each physics step counts
// TU down, and when it drops below zero reaim looks up the tagged objects again, picks a new aim
// point and sets the next countdown. The start only records the nearest target, so the animal
// swims straight ahead until then.
void FollowMotion2::onStart() {
    mySpeed += random().range(0.f, RandomAddspeed);
    TR = &transform();
    const std::vector<GameObject*> found = findTargets();
    // No offsets yet, and rot2 stays unset: the animal keeps its facing until the first re-aim.
    if (GameObject* n = ambient::nearestAim(found, transform().position(), LOOKoffset, [](Vec3 at) { return at; }))
        myTarget = &n->transform();
}

std::vector<GameObject*> FollowMotion2::findTargets() {
    std::vector<GameObject*> found = findAllWithTag(FollowTag);
    Target.assign(found.begin(), found.end());
    return found;
}

void FollowMotion2::reaim() {
    const std::vector<GameObject*> found = findTargets();
    const Vec3 own = transform().position();
    GameObject* nearest = ambient::nearestAim(found, own, LOOKoffset, [&](Vec3 at) {
        const float dx = random().range(-FollowOfset, FollowOfset);
        const float h = random().range(-AlitOfset, AlitOfset);
        // Drawing up to h instead of AlitOfset biases dy downward, and since it is subtracted the
        // aim point tends to lie above the target.
        const float dy = random().range(-AlitOfset, h);
        const float dz = random().range(-FollowOfset, FollowOfset);
        return Vec3(at.x - dx, at.y - dy, at.z - dz);
    });
    // When nothing is found, myTarget keeps the target of an earlier aim.
    if (nearest) myTarget = &nearest->transform();
    TU = static_cast<float>(random().range(1, 10)); // 1 to 9 whole seconds, both included
    direction = LOOKoffset - own;
    rot2 = ambient::aimAlong(rot2, direction);
}

void FollowMotion2::onPhysicsStep() {
    const float dt = time().deltaTime();
    TU -= dt;
    if (TU < 0.f) reaim();
    Transform& t = transform();
    // The move follows the facing from before this step's turn, so the path curves toward the aim
    // point instead of heading straight at it.
    t.setPosition(t.position() + t.forward() * (dt * mySpeed));
    t.setRotation(ambient::turnToward(t.rotation(), rot2, dt * 0.01f));
}
