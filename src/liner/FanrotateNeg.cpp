// Scene-placed growing turn.
#include "liner/FanrotateNeg.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

// Turns the object ever faster: onStart overwrites any turnspeed set in the scene with 0.04, and
// 1000 steps bring it to 0.052.
void FanrotateNeg::onStart() { turnspeed = 0.04f; }

void FanrotateNeg::onPhysicsStep() {
    turnspeed += 1.2e-5f;
    transform().rotate({0.f, -1.f, 0.f}, turnspeed * time().deltaTime(), plat::Space::Self);
}
