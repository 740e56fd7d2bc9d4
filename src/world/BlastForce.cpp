// The blast push.
#include "world/BlastForce.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"

// Draws one random push at start and applies it on each physics step until a timer clears the
// flag; the step after that disables the component.
void BlastForce::onStart() {
    Constant = true;
    rb = gameObject().getComponent<plat::Rigidbody>();
    const int side = WideAngle ? random().range(-180, 180) : random().range(-45, 45);
    move = plat::Vec3(static_cast<float>(side), static_cast<float>(random().range(200, 470)), 0.f);
    callLater(&BlastForce::StopForce, 0.1);
}

void BlastForce::onPhysicsStep() {
    if (!Constant) {
        setEnabled(false);
        return;
    }
    // The same vector is reused each step, but its world direction turns with the body.
    if (plat::Rigidbody* body = rb.get()) body->addRelativeForce(speed * move);
}
