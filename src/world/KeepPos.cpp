// Holder eases toward its child's rotation.
#include "world/KeepPos.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace plat;

void KeepPos::onFrame() {
    Transform* child = targetChild.get();
    if (!child) return; // nothing to follow
    const Quat childRotation = child->rotation();
    transform().setRotation(nlerp(transform().rotation(), childRotation, clamp01(lerpSpeed * time().deltaTime())));
    child->setRotation(childRotation);
}
