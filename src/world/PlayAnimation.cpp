// One animator state at start.
#include "world/PlayAnimation.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

void PlayAnimation::onStart() {
    AimControl = gameObject().getComponent<plat::Animator>();
    plat::Animator* anim = AimControl.get();
    // Without an animator on its own object, nothing plays and no speed is drawn.
    if (!anim) return;
    anim->play(PlayThisAnim);
    if (RandomSpeed) anim->speed = random().range(0.7f, 1.2f);
}
