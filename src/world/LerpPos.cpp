// Settling to the water level.
#include "world/LerpPos.h"

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Time.h"

#include <cmath>

using namespace plat;

// Closes a clamped fraction of the remaining height gap each frame, then snaps to waterHeight and
// disables itself within 0.001, as easing alone would only creep nearer.
void LerpPos::onFrame() {
    Vec3 p = transform().position();
    p.y += (waterHeight - p.y) * clamp01(time().deltaTime() * heightLerpSpeed);
    if (std::abs(p.y - waterHeight) <= 0.001f) {
        p.y = waterHeight;
        setEnabled(false);
    }
    transform().setPosition(p);
}
