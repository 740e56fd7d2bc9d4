// Collider removal on entry.
#include "world/DestroyStuff.h"

#include "platform/Collider.h"

void DestroyStuff::onTriggerEnter(const plat::Contact& contact) { destroy(contact.collider.get()); }
