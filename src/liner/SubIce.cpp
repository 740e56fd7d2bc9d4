// Underwater ice.
#include "liner/SubIce.h"

#include "platform/GameObject.h"
#include "platform/Handles.h"

// Hides the ice pieces half a second after start. A contact tagged Fcollider shows them and
// detaches them before this trigger is destroyed, so they do not go with it.
void SubIce::onStart() { callLater(&SubIce::HideIce, 0.5); }

void SubIce::HideIce() { plat::show(SubIceBits, false); }

void SubIce::onTriggerEnter(const plat::Contact& contact) {
    if (!contact.compareTag("Fcollider")) return;
    if (plat::GameObject* bits = SubIceBits.get()) {
        bits->setActive(true);
        bits->transform().detach();
    }
    destroyObject(0.01);
}
