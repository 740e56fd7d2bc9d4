// Sea-creature headings.
#include "world/FollowMotion.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "world/AmbientSteering.h"

using namespace plat;

// Picks a heading toward the nearest tagged object and turns a little toward it in each physics
// step. The first aim is at the target itself; CheckFMLP repeats it with random offsets. Both go
// through aim, which leaves the result in rot2 for the physics step to use.
void FollowMotion::onStart() {
    mySpeed += random().range(0.f, RandomAddspeed);
    TR = &transform();
    aim(false);
}

void FollowMotion::CheckFMLP() { aim(true); }

void FollowMotion::aim(bool withOffsets) {
    const std::vector<GameObject*> found = findAllWithTag(FollowTag);
    Target.assign(found.begin(), found.end());
    const Vec3 own = transform().position();
    GameObject* nearest = ambient::nearestAim(found, own, LOOKoffset, [&](Vec3 at) {
        if (!withOffsets) return at;
        const float dx = random().range(-FollowOfset, FollowOfset);
        const float h = random().range(-AlitOfset, AlitOfset);
        // The upper bound is itself random, so dy leans negative and the aim point tends to lie
        // above the target: with AlitOfset 4 and h 1, it falls between 1 below and 4 above.
        const float dy = random().range(-AlitOfset, h);
        const float dz = random().range(-FollowOfset, FollowOfset);
        return Vec3(at.x - dx, at.y - dy, at.z - dz);
    });
    if (nearest) myTarget = &nearest->transform();
    direction = LOOKoffset - own;
    rot2 = ambient::aimAlong(rot2, direction);
}

void FollowMotion::onPhysicsStep() {
    transform().setRotation(ambient::turnToward(transform().rotation(), rot2, time().deltaTime() * 0.1f));
}
