// The ragdoll starter: armed at creation, fired by the first sea contact.
#include "people/RagdollStarter.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/MeshRenderer.h"

using namespace plat;

// Holds EnableList off and the ragdoll trigger hidden until the first contact tagged OceanSurface,
// then reverses both in one pass. Once guards that pass, so further sea contacts do nothing.
void RagdollStarter::onCreate() { switchEnableList(false); }

void RagdollStarter::onStart() {
    show(ragdolltrigger, false);
    if (auto* marker = gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
}

void RagdollStarter::switchEnableList(bool on) {
    forEachLive(EnableList, [&](GameObject& o) {
        // With JustColliders the objects stay active and visible, and an entry without a collider
        // is left as it is.
        if (!JustColliders) o.setActive(on);
        else if (auto* c = o.getComponent<Collider>()) c->setEnabled(on);
    });
}

void RagdollStarter::onTriggerEnter(const Contact& c) {
    if (!Once || c.tag != "OceanSurface") return;
    Once = false;
    show(ragdolltrigger, true);
    wakeNearbyPeople();
    show(DestroyList, false);
    switchEnableList(true);
    if (!DoDestroy) destroyObject(0.15);
}

void RagdollStarter::wakeNearbyPeople() {
    const Vec3 here = transform().position();
    for (GameObject* man : findAllWithTag("MAN")) {
        auto* box = man->getComponent<BoxCollider>();
        // People without a box, or with one already on, need no distance check.
        if (!box || box->enabled()) continue;
        if (distance(man->transform().position(), here) <= EnableMANcollidersDis) box->setEnabled(true);
    }
}
