// Bird headings.
#include "world/BirdFly.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "world/AmbientSteering.h"

using namespace plat;

void BirdFly::onStart() {
    mySpeed = 0.29f;
    TR = &transform();
    aim(false);
    if (GameObject* c = closest.get()) myTarget = &c->transform();
}

void BirdFly::CheckBirdLP() { aim(true); }

void BirdFly::aim(bool withOffsets) {
    const std::vector<GameObject*> found = findAllWithTag("FLY");
    Target.assign(found.begin(), found.end());
    const Vec3 own = transform().position();
    GameObject* nearest = ambient::nearestAim(found, own, LOOKoffset, [&](Vec3 at) {
        if (!withOffsets) return at;
        const float dx = random().range(-FlowOfset, FlowOfset);
        const float h = random().range(-0.03f, 0.05f); // the height offset's own upper bound is drawn
        const float dy = random().range(-0.03f, h);
        const float dz = random().range(-FlowOfset, FlowOfset);
        return Vec3(at.x - dx, at.y - dy, at.z - dz);
    });
    if (nearest) closest = nearest;
    // With no "FLY" object the old aim point stands and the bird keeps turning toward it.
    direction = LOOKoffset - own;
    rot2 = ambient::aimAlong(rot2, direction);
}

void BirdFly::onPhysicsStep() {
    transform().setRotation(ambient::turnToward(transform().rotation(), rot2, time().deltaTime() * 0.1f));
}
