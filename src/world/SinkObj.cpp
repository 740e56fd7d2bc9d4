// The sinking debris.
#include "world/SinkObj.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"

using namespace plat;

void SinkObj::onStart() {
    transform().detach();
    // Each stage schedules the next: 0.5 s, then 4 to 6 s, then 3 s, so the debris lasts 7.5 to
    // 9.5 s in all.
    callLater(&SinkObj::TagChange, 0.5);
}

void SinkObj::TagChange() {
    gameObject().setTag("Untagged");
    callLater(&SinkObj::DestroySink, static_cast<double>(random().range(4, 7))); // 4, 5 or 6 s
}

void SinkObj::DestroySink() {
    // Body and collider are both optional; the removal is scheduled either way.
    if (auto* body = gameObject().getComponent<Rigidbody>()) body->drag = 12.f;
    if (auto* c = gameObject().getComponent<Collider>()) c->setEnabled(false);
    destroyObject(3.0);
}
