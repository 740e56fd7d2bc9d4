// Base-map scroll per frame.
#include "world/ScrollSpec.h"

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Renderable.h"
#include "platform/Time.h"

void ScrollSpec::onStart() {
    speed = 0.0002f;
    rend = gameObject().getComponent<plat::Renderable>();
}

void ScrollSpec::onFrame() {
    // Summing frame times starts the scroll at zero; at 0.0002 per second, one full texture length
    // takes 5000 s.
    offset.y += speed * time().deltaTime();
    plat::Renderable* r = rend.get();
    if (auto m = r ? r->material() : nullptr) m->setTextureOffset("_BaseMap", plat::Vec2(0.f, offset.y));
}
