// One object's lights switch.
#include "liner/PowerControl.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"

using namespace plat;

// Swaps the material in slot 1 of a target renderer and, when one is bound, a second renderer,
// through one shared routine that also records the on/off flag from which the toggle picks the
// opposite state.
void PowerControl::onCreate() {
    if (!targetRenderer) targetRenderer = gameObject().getComponent<MeshRenderer>();
    if (MeshRenderer* r = targetRenderer.get()) currentMaterials = r->materials;
}

void PowerControl::apply(const std::shared_ptr<Material>& m, bool on) {
    MeshRenderer* target = targetRenderer.get();
    if (!target || !m) return;
    // The list is read afresh on each switch, so changes made to the other slots since the last
    // one survive when the whole list is written back.
    currentMaterials = target->materials;
    if (currentMaterials.size() >= 2) {
        currentMaterials[1] = m;
        target->setSharedMaterials(currentMaterials);
        if (MeshRenderer* second = targetRenderer2.get()) second->setSharedMaterials(currentMaterials);
        else log().warning("PowerControl: no second renderer on \"" + gameObject().name() + "\"; skipped");
    }
    isPoweredOn = on;
}

void PowerControl::PowerOn() { apply(lightsOnMaterial, true); }
void PowerControl::PowerOff() { apply(lightsOffMaterial, false); }

void PowerControl::TogglePower() {
    if (isPoweredOn) PowerOff();
    else PowerOn();
}
