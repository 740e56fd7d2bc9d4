// The goo splat's life in the register.
#include "volcano/GooControl.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "volcano/GooAray.h"

using namespace plat;

void GooControl::onStart() {
    GooAray* goo = findComponent<GooAray>();
    if (!goo) {
        log().warning("GooControl on " + gameObject().name() + ": the scene has no GooAray; the splat is not counted");
    } else {
        register_ = goo;
        if (!goo->add(gameObject())) {
            destroyObject();
            return;
        }
    }
    R = gameObject().getComponent<Rigidbody>();
    C = gameObject().getComponent<Collider>();
    callLater(&GooControl::SinkGoo, 0.8);
}

void GooControl::SinkGoo() {
    callLater(&GooControl::DeleteGoo, 20.0);
    if (Rigidbody* rb = R.get()) {
        rb->useGravity = false;
        rb->isKinematic = true;
    }
    if (Collider* c = C.get()) c->setEnabled(false);
}

void GooControl::DeleteGoo() {
    if (GooAray* goo = register_.get()) goo->remove(gameObject());
    destroyObject();
}

// However the splat goes (its own deletion, a kill zone, the scene's end), the register lets it go.
void GooControl::onDestroy() {
    if (GooAray* goo = register_.get()) goo->remove(gameObject());
}
