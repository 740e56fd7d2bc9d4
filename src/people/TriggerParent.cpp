// The people holder's trigger.
#include "people/TriggerParent.h"

#include "people/MANcontrol.h"
#include "platform/GameObject.h"

using namespace plat;

// Only a contact tagged "MAN" whose object has a MANcontrol counts; its ship is set before
// ParentTOship is called.
void TriggerParent::onTriggerEnter(const Contact& contact) {
    GameObject* other = contact.gameObject();
    if (!other || contact.tag != "MAN") return;
    auto* link = other->getComponent<MANcontrol>();
    if (!link) return;
    link->ship = PeopleHolder;
    link->ParentTOship();
}
