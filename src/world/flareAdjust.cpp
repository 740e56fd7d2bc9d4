// The flare's animation.
#include "world/flareAdjust.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

// Takes the object's own animator and plays the chosen state; without an animator nothing happens.
void flareAdjust::onStart() {
    AimControl = gameObject().getComponent<plat::Animator>();
    if (plat::Animator* a = AimControl.get()) a->play(PlayThisAnim);
}
