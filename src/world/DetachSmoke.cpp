// Detached smoke.
#include "world/DetachSmoke.h"

#include "platform/GameObject.h"

void DetachSmoke::onStart() {
    // Detaching comes first so that removing the parent does not take the smoke along.
    transform().detach();
    destroyObject(35.0);
}
