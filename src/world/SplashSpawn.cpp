// The splash marker.
#include "world/SplashSpawn.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

using namespace plat;

void SplashSpawn::onCreate() {
    // Only the renderer is switched off; the marker object stays active.
    if (auto* mesh = gameObject().getComponent<MeshRenderer>()) mesh->setEnabled(false);
}

void SplashSpawn::StartSplash() {
    if (GameObject* effect = splashEffect.get()) {
        // Without EffectRot the effect keeps its template's own rotation.
        const Quat rot = EffectRot ? transform().rotation() : effect->transform().rotation();
        instantiate(*effect, transform().position(), rot);
    }
    // Also reached without an effect, so the marker is spent either way.
    gameObject().setActive(false);
}
