// The rock's split on the mountain.
#include "volcano/SecondSplit.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "volcano/VolcanoSpawn.h"

using namespace plat;

// A contact with the mountain or the sea uses up Sbreak, so later contacts do nothing. The
// mountain schedules waitbreak, which puts a splat in the rock's place and hands it the rock's
// motion; the sea removes the rock at once.
void SecondSplit::onCollisionEnter(const Contact& contact) {
    if (!Sbreak) return;
    if (contact.compareTag("Mountain")) {
        callLater(&SecondSplit::waitbreak, random().range(0.2f, 1.3f));
        Sbreak = false;
    } else if (contact.compareTag("OceanTop")) {
        destroyObject();
        Sbreak = false;
    }
}

void SecondSplit::waitbreak() {
    // Switched off first, so that the splat, which starts at the same place, does not collide with
    // the rock.
    if (Collider* c = gameObject().getComponent<Collider>()) c->setEnabled(false);
    GameObject* splat = volcano::spawnRandom(*this, LavaSplat, transform().position(), transform().rotation());
    Rigidbody* own = gameObject().getComponent<Rigidbody>();
    // Without a body on either side the splat simply starts at rest.
    if (Rigidbody* body = splat ? splat->getComponentInChildren<Rigidbody>() : nullptr; body && own) {
        body->setVelocity(own->velocity());
        body->setAngularVelocity(own->angularVelocity());
    }
    destroyObject();
}
