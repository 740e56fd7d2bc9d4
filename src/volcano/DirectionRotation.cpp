// The flying body's trails.
#include "volcano/DirectionRotation.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody.h"
#include "volcano/VolcanoSpawn.h"

using namespace plat;

void DirectionRotation::onStart() {
    T = &transform();
    transform().translate({0.f, 0.06f, 0.f}, Space::World);
    // The default is written back to the field, so Delay reads 0.5 from here on and the call below
    // comes after 0.25 s.
    if (Delay == 0.f) Delay = 0.5f;
    callLater(&DirectionRotation::SpawnTravelrocks, Delay * 0.5);
    Mainrb = gameObject().getComponentInParent<Rigidbody>();
}

void DirectionRotation::SpawnTravelrocks() {
    Rigidbody* body = Mainrb.get();
    if (!body) {
        log().warning("DirectionRotation on " + gameObject().name() + ": no body to follow; no trails");
        return;
    }
    Vec3 v = body->velocity();
    float s = magnitude(v);
    // Written as a negation so that a NaN speed also stops here; it keeps the division by s below
    // away from zero too.
    if (!(s > 0.1f)) return;
    // A bomb falling straight down still gets a valid turn (see lookAlong).
    Quat r = volcano::lookAlongOr(v / s, identityQuat());
    Vec3 at = transform().position();
    // Start speeds scale with the body's speed: at 10, chunks get 191.2 to 191.6, rocks and glow
    // 176.2 to 176.9.
    trail(TravelChunks, at, r, s * 19.12f, s * 19.16f);
    trail(TravelRocks, at, r, s * 17.62f, s * 17.69f);
    trail(TravelGlow, at, r, s * 17.62f, s * 17.69f);
}

void DirectionRotation::trail(const Templates& list, Vec3 at, Quat r, float low, float high) {
    GameObject* copy = volcano::spawnRandom(*this, list, at, r);
    if (!copy) return;
    // Only the particle system this lookup returns is changed; a copy without one stays as
    // spawned.
    if (ParticleSystem* ps = copy->getComponentInChildren<ParticleSystem>()) ps->startSpeed = MinMax(low, high);
}
