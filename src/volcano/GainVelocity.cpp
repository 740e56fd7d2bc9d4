// The thrown body's launch and end.
#include "volcano/GainVelocity.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "volcano/RockControl.h"

using namespace plat;

void GainVelocity::onStart() {
    // AppleV launches through this reference and gives up with a warning while it is empty.
    GR = gameObject().getComponent<Rigidbody>();
    // DestroyRocks adds 4 s of its own, so the object goes about 10 s after its start.
    callLater(&GainVelocity::DestroyRocks, 6.0);
    if (Travelrocks) callLater(&GainVelocity::EnCol, 2.4);
}

void GainVelocity::EnCol() {
    if (Collider* c = gameObject().getComponent<Collider>()) c->setEnabled(true);
}

void GainVelocity::DestroyRocks() {
    if (Rigidbody* rb = GR.get()) {
        rb->mass = 5.f;
        // High drag slows the body, and as a trigger its collider no longer holds it up, so it can
        // sink through the ground before it goes.
        rb->drag = 18.f;
    }
    if (Collider* c = gameObject().getComponent<Collider>()) c->isTrigger = true;
    destroyObject(4.0);
}

void GainVelocity::AppleV() {
    RockControl* rock = Main ? Main->getComponent<RockControl>() : nullptr;
    Rigidbody* rb = GR.get();
    if (!rock || !rb) {
        log().warning("GainVelocity on " + gameObject().name() + ": no RockControl on Main or no body; no launch");
        return;
    }
    V = rock->Velo;
    VA = rock->VeloA;
    if (Travelrocks) {
        // Each axis gets its own factor, which changes direction as well as speed: (2,10,0) with
        // factors 2 and 1.2 becomes (4,12,0). Signs and zeros stay.
        rb->drag = random().range(0.04f, 0.1f);
        float x = random().range(1.2f, 2.1f);
        float y = random().range(1.2f, 2.1f);
        float z = random().range(1.2f, 2.1f);
        rb->setVelocity({V.x * x, V.y * y, V.z * z});
    } else {
        rb->setVelocity(V);
    }
    rb->setAngularVelocity(VA);
}
