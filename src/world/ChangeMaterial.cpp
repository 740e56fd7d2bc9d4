// Ship-wave colour.
#include "world/ChangeMaterial.h"

#include "platform/Material.h"

using namespace plat;

// Sets one colour on the assigned wave material at start.
void ChangeMaterial::onStart() {
    if (ShipWaves) ShipWaves->setColor("_BaseMap", Color{0.f, 1.f, 0.f, 1.f});
}
