// Scene-placed forward drift.
#include "liner/Sinkspeeddown.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void Sinkspeeddown::onStart() { SinkSpeed1 = 3e-8f; }

void Sinkspeeddown::onPhysicsStep() {
    // The speed goes negative at the first step, so the move "back" carries the object forward.
    SinkSpeed1 -= 8e-8f;
    transform().translate({0.f, 0.f, -SinkSpeed1 * time().deltaTime()}, plat::Space::Self);
}
