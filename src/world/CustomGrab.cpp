// Release of a held body.
#include "world/CustomGrab.h"

#include "platform/GameObject.h"
#include "platform/Rigidbody.h"

void CustomGrab::NoParent() {
    transform().detach();
    auto* body = gameObject().getComponent<plat::Rigidbody>();
    if (!body) return; // nothing to drop: it only leaves its parent
    body->useGravity = true;
    body->isKinematic = false;
}
