// The deck-chair remover.
#include "world/OceanChecker.h"

#include "platform/GameObject.h"

// Destroys the object it collided with if that is tagged Dchair.
void OceanChecker::onCollisionEnter(const plat::Contact& contact) {
    if (contact.compareTag("Dchair")) destroy(contact.gameObject());
}
