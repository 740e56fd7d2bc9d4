// The kill zones.
#include "volcano/LavaKiller.h"

#include "platform/GameObject.h"

using namespace plat;

// The mark lives in the bomb's tag, so the second entry may be into a different LavaKiller;
// DeletAll acts only on bombs still tagged LavaBall.
void LavaKiller::onTriggerEnter(const Contact& contact) {
    GameObject* bomb = contact.gameObject();
    if (!bomb) return;
    if (contact.compareTag("LavaBall")) bomb->setTag("LKB");
    else if (contact.compareTag("LKB")) destroy(bomb);
}

void DeletAll::onTriggerEnter(const Contact& contact) {
    if (contact.compareTag("LavaBall")) destroy(contact.gameObject());
}
