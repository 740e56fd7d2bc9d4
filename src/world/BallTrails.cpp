// Trail opacity.
#include "world/BallTrails.h"

#include "platform/GameObject.h"
#include "platform/TrailRenderer.h"

// Looks up the trail renderer once, then lowers one opacity each physics step and writes it to
// both trail ends.
void BallTrails::onStart() { TR = gameObject().getComponent<plat::TrailRenderer>(); }

void BallTrails::onPhysicsStep() {
    CValue -= 0.5f;
    plat::TrailRenderer* trail = TR.get();
    if (!trail) return;
    const plat::Color c{1.f, 1.f, 1.f, CValue};
    trail->startColor = c;
    trail->endColor = c;
}
