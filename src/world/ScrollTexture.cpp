// Main-texture scroll with game time.
#include "world/ScrollTexture.h"

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Renderable.h"
#include "platform/Time.h"

void ScrollTexture::onStart() {
    ss = 0.004f;
    rend = gameObject().getComponent<plat::Renderable>();
}

void ScrollTexture::onPhysicsStep() {
    // Taken from the total game time and not summed, so scrollers started at different moments
    // share one offset; 100 s gives 0.4.
    offset = static_cast<float>(time().time()) * ss;
    plat::Renderable* r = rend.get();
    if (auto m = r ? r->material() : nullptr) m->setTextureOffset(m->mainTextureName(), plat::Vec2(0.f, offset));
}
