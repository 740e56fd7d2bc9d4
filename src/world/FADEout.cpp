// The wake fade.
#include "world/FADEout.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Renderable.h"
#include "platform/Time.h"

using namespace plat;

// Waits for a trigger contact with the sea, then gives the renderer FadeMat, disables its own box
// collider and shows MainSlashes while a sequence lowers the alpha frame by frame. StartFAD sets
// the material before it starts Fade, because Fade takes both the material and the starting alpha
// from the renderer. Fade ends with a warning if that material has no base colour.
void FADEout::onStart() {
    targetRenderer = gameObject().getComponent<Renderable>();
    Once = true;
    show(MainSlashes, false);
}

void FADEout::onTriggerEnter(const Contact& contact) {
    if (!Once) return;
    Once = false;
    if (!contact.compareTag("OceanSurface")) return;
    StartFAD();
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
    show(MainSlashes, true);
}

void FADEout::StartFAD() {
    if (Renderable* r = targetRenderer.get()) r->setSharedMaterial(FadeMat);
    startSequence(&FADEout::Fade);
}

Sequence FADEout::Fade() {
    Renderable* r = targetRenderer.get();
    std::shared_ptr<Material> mat = r ? r->material() : nullptr;
    if (!mat || !mat->hasColor(BaseColorID)) {
        log().warning("Material does not support _BaseColor");
        co_return;
    }
    Color c = mat->getColor(BaseColorID);
    const float start = c.a;
    float t = 0.f;
    // A fadeTime of 0 or less skips the loop, so the division never meets zero and the alpha goes
    // straight to kEndAlpha.
    while (t < fadeTime) {
        t += time().deltaTime();
        c.a = start + (kEndAlpha - start) * clamp01(t / fadeTime);
        mat->setColor(BaseColorID, c);
        co_await NextFrame{};
    }
    c.a = kEndAlpha;
    mat->setColor(BaseColorID, c);
}
