// Splashes where particles land.
#include "world/ParticalCollisions.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"

using namespace plat;

// Registration happens once, at start, so a particle system added to the object later is not
// listened to. Each report names only the object hit; onParticleContact then fetches the separate
// hits itself.
void ParticalCollisions::onStart() {
    if (auto* p = gameObject().getComponent<ParticleSystem>())
        p->addCollisionListener(*this, [this](GameObject& other) { onParticleContact(other); });
}

void ParticalCollisions::onParticleContact(GameObject& other) {
    ParticleSystem* p = gameObject().getComponent<ParticleSystem>();
    if (!p) return;
    // The hits against the object the contact names: those are where the particles landed.
    std::vector<ParticleCollisionEvent> events = p->collisionEvents(other);
    for (const ParticleCollisionEvent& e : events) {
        log().info("Partical Collision");
        if (waterSplashTemplates.empty()) continue;
        // The integer draw leaves out its upper bound: three templates give index 0, 1 or 2. An
        // empty list has no valid index, hence the test above.
        const auto i = static_cast<std::size_t>(random().range(0, static_cast<int>(waterSplashTemplates.size())));
        if (GameObject* t = waterSplashTemplates[i].get()) instantiate(*t, e.intersection, identityQuat());
    }
}
