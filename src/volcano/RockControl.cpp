// The flying rock's fire and end.
#include "volcano/RockControl.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "volcano/VolcanoSpawn.h"

using namespace plat;

// Sets the timers at start that carry the rock's whole life: a possible fire early on, then a
// removal that itself waits 2 s more.
void RockControl::onStart() {
    if (NoSpawn) {
        callLater(&RockControl::DeleteRock, random().range(10.f, 15.f));
        return;
    }
    // The whole-number range leaves out its upper end, so this is one chance in nine.
    if (random().range(1, 10) == 3) callLater(&RockControl::StartFire, random().range(0.3f, 2.f));
    callLater(&RockControl::DeleteRock, HugeRock ? 10.0 : random().range(6.f, 8.f));
}

void RockControl::StartFire() {
    if (!SmokeRing) volcano::spawnRandom(*this, FireTiny, transform().position(), identityQuat());
}

void RockControl::DeleteRock() { destroyObject(2.0); }
