// The splash point's test against the mountain.
#include "volcano/SplashPos.h"

#include "platform/GameObject.h"

using namespace plat;

// Casts a ray upward from sea level at the object's x and z; if it hits the mountain, the object
// goes.
void SplashPos::onStart() {
    Vec3 p = transform().position();
    v3 = {p.x, kSeaLevel, p.z};
    auto h = physics().raycast(v3, kUp, kReach, static_cast<std::uint32_t>(layerMask));
    if (!h) return;
    hit = *h;
    if (h->object && h->object->compareTag("Mountain")) destroyObject();
}
