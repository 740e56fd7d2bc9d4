// The fire seed.
#include "volcano/FireSpred.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "volcano/VolcanoSpawn.h"

using namespace plat;

void FireSpred::onCreate() {
    // The draw is 1 or 2, as the upper end is left out.
    if (random().range(1, 3) == 2) destroyObject();
}

void FireSpred::onCollisionEnter(const Contact& contact) {
    if (contact.compareTag("Mountain")) callLater(&FireSpred::SpawnFire, random().range(1.5f, 5.f));
}

void FireSpred::SpawnFire() {
    // The position is read when the delay ends, so a seed that rolled on burns where it came to
    // be.
    volcano::spawnRandom(*this, FireTiny, transform().position(), identityQuat());
    destroyObject();
}
