// A tree that lava sets on fire.
#include "volcano/TreeControl.h"

#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "volcano/VolcanoSpawn.h"

using namespace plat;

// Start stores the tree's body and transform for CatchFire, which looks them up itself when they
// are unset, frees the body to fall and spawns a fire there.
void TreeControl::onStart() {
    R = gameObject().getComponent<Rigidbody>();
    T = &transform();
}

void TreeControl::CatchFire() {
    if (Rigidbody* rb = R ? R.get() : gameObject().getComponent<Rigidbody>()) {
        rb->isKinematic = false;
        rb->useGravity = true;
    }
    Transform& at = T ? *T : transform();
    volcano::spawnRandom(*this, Fire, at.position(), at.rotation());
}
