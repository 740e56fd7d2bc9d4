// Ice crack.
#include "liner/CrackIce.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

// Holds the object's animator off from creation and switches it on when a trigger contact tagged
// Fcollider enters; without an animator both steps do nothing.
void CrackIce::onCreate() {
    Ani = gameObject().getComponent<plat::Animator>();
    if (plat::Animator* a = Ani.get()) a->setEnabled(false);
}

void CrackIce::onTriggerEnter(const plat::Contact& contact) {
    if (!contact.compareTag("Fcollider")) return;
    if (plat::Animator* a = Ani.get()) a->setEnabled(true);
}
