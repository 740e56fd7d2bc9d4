// The liner's growing pitch.
#include "liner/Fanrotate.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void Fanrotate::onEnable() {
    // Starting values at the first switch-on only, as for the sink speed.
    if (switchedOn_) return;
    switchedOn_ = true;
    turnspeed = 0.04f;
    ValueTurn = 3e-6f;
}

void Fanrotate::onPhysicsStep() {
    turnspeed += ValueTurn;
    transform().rotate({0.f, 0.f, -1.f}, turnspeed * time().deltaTime(), plat::Space::Self);
}
