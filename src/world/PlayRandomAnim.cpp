// The random state and speed of an animator.
#include "world/PlayRandomAnim.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

void PlayRandomAnim::onStart() {
    Anim = gameObject().getComponent<plat::Animator>();
    NumberClip = SellectAnimation ? 1.f : static_cast<float>(random().range(1, 4));
    choose();
    RanSpeed = pickSpeed();
    plat::Animator* anim = Anim.get();
    if (!anim) return;
    anim->speed = RanSpeed;
    if (DelayAnim) {
        anim->play("Idle");
        callLater(&PlayRandomAnim::PlayAnim, 0.12);
    } else {
        PlayAnim();
    }
}

// Three checks in turn, each on the number as it stands then: an extra redraw inside one check can hand the
// choice on to a later check.
void PlayRandomAnim::choose() {
    if (NumberClip == 1.f) {
        ChosenClip = PlayClip1;
        maybeExtra();
    }
    if (NumberClip == 2.f) {
        ChosenClip = PlayClip2;
        maybeExtra();
    }
    if (NumberClip == 3.f) {
        ChosenClip = PlayClip3;
        maybeExtra();
    }
}

void PlayRandomAnim::maybeExtra() {
    if (!ExtraAnim || random().range(1, 3) != 2) return;
    NumberClip = static_cast<float>(random().range(1, 4));
    ChosenClip = NumberClip == 1.f ? PlayClip4 : NumberClip == 2.f ? PlayClip5 : PlayClip6;
}

float PlayRandomAnim::pickSpeed() {
    const float drawn = random().range(0.7f, 1.2f);
    if (CustomSpeed) return random().range(speedmin, speedmax);
    return SetSpeed ? 1.f : drawn;
}

void PlayRandomAnim::PlayAnim() {
    if (plat::Animator* anim = Anim.get()) anim->play(ChosenClip);
}
