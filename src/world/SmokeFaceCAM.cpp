// Registered smoke.
#include "world/SmokeFaceCAM.h"

#include "platform/GameObject.h"
#include "world/ParticalLookAt.h"

void SmokeFaceCAM::onStart() {
    transform().detach();
    ParticalLookAt::Smoke().add(gameObject());
    callLater(&SmokeFaceCAM::DestroyNow, kLifetime);
}

void SmokeFaceCAM::DestroyNow() {
    ParticalLookAt::Smoke().remove(gameObject());
    destroyObject();
}

// However the object goes (its own removal, a scene change), it leaves the registry.
void SmokeFaceCAM::onDestroy() { ParticalLookAt::Smoke().remove(gameObject()); }
