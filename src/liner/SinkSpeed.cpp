// The liner's settling motion.
#include "liner/SinkSpeed.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void SinkSpeed::onEnable() {
    // The scene holds this switched off; the sinking timeline switches it on once the hull takes on water,
    // and only that first switch-on sets the starting values (a marker may have written ValueSink earlier).
    if (switchedOn_) return;
    switchedOn_ = true;
    SinkSpeed1 = 3e-8f;
    ValueSink = 4.4e-8f;
}

void SinkSpeed::onPhysicsStep() {
    SinkSpeed1 += ValueSink;
    transform().translate({0.f, -SinkSpeed1 * time().deltaTime(), 0.f}, plat::Space::Self);
}
