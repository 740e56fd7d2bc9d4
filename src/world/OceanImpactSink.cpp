// The sinking drag.
#include "world/OceanImpactSink.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

using namespace plat;

// Records the body's drag at creation, then waits for the first collision with the sea. That
// starts one sequence, which waits, disables the collider and eases the drag upward; the triggered
// flag keeps later hits from starting another.
void OceanImpactSink::onCreate() {
    if (!rb) rb = gameObject().getComponent<Rigidbody>();
    if (!targetCollider) targetCollider = gameObject().getComponent<Collider>();
    if (Rigidbody* body = rb.get()) originalDrag = body->drag;
}

void OceanImpactSink::onCollisionEnter(const Contact& contact) {
    if (triggered || !contact.compareTag("OceanSurface")) return;
    triggered = true;
    startSequence(&OceanImpactSink::DragSequence);
}

Sequence OceanImpactSink::DragSequence() {
    co_await Wait{4.0};
    if (Collider* c = targetCollider.get()) c->setEnabled(false);
    Rigidbody* body = rb.get();
    // The ease starts from the drag the body has after the wait, while the target is based on the
    // drag recorded at creation.
    const float start = body ? body->drag : 0.f;
    const float target = originalDrag * 3.f;
    // The first step comes in the same frame as the wait's end; each later one a frame after.
    for (float t = 0.f; t < 2.f;) {
        t += time().deltaTime();
        // With a drag of 1 throughout the wait, the target is 3 and t = 1 gives 2.
        if (Rigidbody* b = rb.get()) b->drag = start + (target - start) * clamp01(t * 0.5f);
        if (t < 2.f) co_await NextFrame{};
    }
    if (Rigidbody* b = rb.get()) b->drag = target;
}
