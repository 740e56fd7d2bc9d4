// Flying shadows.
#include "world/FlyShaddow.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Settings.h"

using namespace plat;

// Keeps a shadow at a fixed height below or above its target's ground position, and destroys its
// own object once the target is gone. The physics step only adds to a throttle, and follow does
// the moving when that runs over. Any ALLEFFECTS value but EFFECTSON deactivates the object as it
// is enabled.
void FlyShaddow::onEnable() {
    if (settings().getString("ALLEFFECTS") != "EFFECTSON") {
        if (auto* r = gameObject().getComponent<MeshRenderer>()) r->setEnabled(false);
        gameObject().setActive(false);
    }
    T = &transform();
}

void FlyShaddow::onStart() {
    tc = random().range(0.005f, 0.01f);
    Ground = find("NEArea1");
    T = &transform();
}

void FlyShaddow::onPhysicsStep() {
    // With tc between 0.005 and 0.01 the sum passes 0.018 after two to four steps.
    tt += tc;
    if (tt <= 0.018f) return;
    if (const Transform* target = myTarget.get()) follow(*target);
    else destroyObject();
    tt = 0.f;
}

void FlyShaddow::follow(const Transform& target) {
    const Vec3 p = target.position();
    transform().setPosition({p.x, kHeight, p.z});
    if (NPC) return;
    const GameObject* ground = Ground.get();
    if (!ground) return; // no ground to lie on: the position still follows
    const Vec3 g = ground->transform().eulerAngles();
    const Vec3 e = target.eulerAngles();
    // Pitch comes from the ground, yaw and roll from the target.
    transform().setRotation(quatFromEuler({g.x, e.y, e.z}));
}
