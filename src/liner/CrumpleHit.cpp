// Bow crumple at the first ice contact.
#include "liner/CrumpleHit.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

using namespace plat;

// Draws one of three crumple animations at creation and plays it on the first trigger contact
// tagged ICE, when it also shows Effects; 3 seconds later DisableScript() shows Scrapes and
// switches the component off. The first contact clears Once, so later ones neither replay the
// animation nor schedule a second call.
void CrumpleHit::onCreate() {
    anim = gameObject().getComponent<Animator>();
    Once = true;
    if (GameObject* fx = Effects.get()) fx->setActive(false);
    Ran = random().range(1, 4); // whole 1 to 3
}

void CrumpleHit::onTriggerEnter(const Contact& contact) {
    if (!Once || !contact.compareTag("ICE")) return;
    // Only the animation depends on the animator; the effects and the delayed call follow without
    // one.
    if (Animator* a = anim.get()) {
        if (Ran == 3) a->play("FrontCrumpleanim2");
        else if (Ran == 2) a->play("FrontCrumpleanim1");
        else if (Ran == 1) a->play("FrontCrumpleanim");
    }
    Once = false;
    callLater(&CrumpleHit::DisableScript, 3.0);
    if (GameObject* fx = Effects.get()) fx->setActive(true);
}

void CrumpleHit::DisableScript() {
    if (GameObject* s = Scrapes.get()) s->setActive(true);
    setEnabled(false);
}
