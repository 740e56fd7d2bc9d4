// Wandering small vessels.
#include "world/ShipFollow.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "world/AmbientSteering.h"

using namespace plat;

void ShipFollow::onStart() {
    TR = &transform();
    const Vec3 starts[] = {SP1, SP2, SP3, SP4};
    transform().setPosition(starts[random().range(1, 5) - 1]); // 1 to 4, both included
    mySpeed += random().range(0.f, RandomAddspeed);
    // rot2 stays unset, so the vessel keeps its heading until the first re-aim.
    if (GameObject* t = Target.get()) LOOKoffset = t->transform().position();
}

void ShipFollow::reaim() {
    GameObject* waypoint = Target.get();
    if (!waypoint) return; // without a waypoint it steams straight on
    const Vec3 spots[] = {V1, V2, V3, V4};
    const int pick = random().range(1, 5); // 1 to 4, both included
    const Vec3 own = transform().position();
    if (distance(own, waypoint->transform().position()) < kArrived) waypoint->transform().setPosition(spots[pick - 1]);
    const Vec3 w = waypoint->transform().position();
    const float dx = random().range(-FollowOfset, FollowOfset);
    const float dz = random().range(-FollowOfset, FollowOfset);
    LOOKoffset = {w.x - dx, w.y, w.z - dz};
    TU = static_cast<float>(random().range(15, 33)); // 15 to 32 whole seconds, both included
    direction = LOOKoffset - own;
    rot2 = ambient::aimAlong(rot2, direction);
}

void ShipFollow::onPhysicsStep() {
    const float dt = time().deltaTime();
    TU -= dt;
    if (TU < 0.f) reaim();
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (dt * mySpeed));
    t.setRotation(ambient::turnToward(t.rotation(), rot2, dt * 0.015f));
}
