// Obstacle shift and massive-iceberg swap.
#include "gameflow/RandomXZMove.h"

#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Settings.h"

using namespace plat;

// Shifts the object by up to range along world X and Z on creation, then at start may replace it
// at the shifted spot.
void RandomXZMove::onCreate() {
    const float dx = random().range(-range, range);
    float dz = random().range(-range, range);
    const std::string difficulty = settings().getString(keys::Difficulty);
    // With any other stored difficulty, the Z shift stays even when Xonly is set.
    if (Xonly && (difficulty == keys::Hard || difficulty == keys::Easy)) dz = 0.f;
    transform().translate({dx, 0.f, dz}, Space::World);
}

void RandomXZMove::onStart() {
    if (NoSpawn) return;
    if (random().range(1, 5) != 1 || !MassiveIce) return; // one obstacle in four
    instantiate(*MassiveIce, transform().position(), identityQuat());
    destroyObject();
}
