// The particle system's trigger slots: the mountain first, then the collision layer.
#include "volcano/ParticalTrigger.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

using namespace plat;

namespace {

// A missing object yields a null collider, so both lookups need no checks. Without the particle
// system or the mountain's collider no trigger is set up; without the layer, slot 1 is given null
// and slot 0 still holds the mountain.
Collider* colliderOf(GameObject* o) { return o ? o->getComponent<Collider>() : nullptr; }

} // namespace

void ParticalTrigger::onStart() {
    ps = gameObject().getComponent<ParticleSystem>();
    triggerCollider = colliderOf(find(kMountainName));
    triggerCollider2 = colliderOf(find(kLayerName));
    ParticleSystem* system = ps.get();
    if (!system || !triggerCollider) return;
    system->triggerEnabled = true;
    system->setTriggerCollider(0, triggerCollider.get());
    system->setTriggerCollider(1, triggerCollider2.get());
}
