// Steady turn.
#include "world/SimpleTurn.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

// Multiplying by the step time keeps the rate independent of the step's length.
void SimpleTurn::onPhysicsStep() { transform().rotate(-plat::kForward, turnspeed * time().deltaTime()); }
