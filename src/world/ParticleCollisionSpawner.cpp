// The delayed collision spawner.
#include "world/ParticleCollisionSpawner.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

#include <cmath>

using namespace plat;

void ParticleCollisionSpawner::onStart() {
    ps = gameObject().getComponent<ParticleSystem>();
    if (ParticleSystem* p = ps.get())
        p->addCollisionListener(*this, [this](GameObject& other) { onParticleContact(other); });
    if (EnableCol) {
        if (Detecttime == 0.f) Detecttime = 4.f;
        callLater(&ParticleCollisionSpawner::DetectCol, static_cast<double>(Detecttime) + 1.0);
    }
}

void ParticleCollisionSpawner::DetectCol() {
    if (ParticleSystem* p = ps.get()) p->collisionEnabled = true;
}

Quat ParticleCollisionSpawner::hitRotation(Vec3 normal) {
    // On the flat sea the normal is world up itself, which cannot also be the up axis: take world forward.
    const bool alongUp = std::abs(dot(normalize(normal), kUp)) > 0.9999f;
    return lookRotation(normal, alongUp ? kForward : kUp);
}

void ParticleCollisionSpawner::onParticleContact(GameObject& other) {
    ParticleSystem* p = ps.get();
    if (!p) return;
    // Only a contact of exactly one event leaves a copy.
    if (p->getCollisionEvents(other, collisionEvents) != 1) return;
    if (spawnTemplate.empty()) return;
    const ParticleCollisionEvent& e = collisionEvents.front();
    const auto i = static_cast<std::size_t>(random().range(0, static_cast<int>(spawnTemplate.size())));
    if (GameObject* t = spawnTemplate[i].get()) instantiate(*t, e.intersection, hitRotation(e.normal));
}
