// The repeating effect.
#include "world/ConstantSplatter.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "world/DestroyObjectTimer.h"

using namespace plat;

void ConstantSplatter::onStart() {
    T = &transform();
    callLater(&ConstantSplatter::SpawnNewSplatter, 30.0);
}

void ConstantSplatter::SpawnNewSplatter() {
    callLater(&ConstantSplatter::SpawnNewSplatter, static_cast<double>(random().range(5, 12))); // 5 to 11 s
    GameObject* effect = SE.get();
    Transform* at = T.get();
    if (!effect || !at) return;
    GameObject* copy = instantiate(*effect, at->position(), at->rotation());
    // Copies would pile up for as long as the splatter lives: each goes after its lifetime.
    const bool removesItself = effect->getComponentInChildren<DestroyObjectTimer>(true) != nullptr;
    if (copy && !removesItself && copyLifetime > 0.f) destroy(copy, copyLifetime);
}
