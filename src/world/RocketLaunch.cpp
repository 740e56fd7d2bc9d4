// Rocket flight.
#include "world/RocketLaunch.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

#include <cmath>

using namespace plat;

void RocketLaunch::onStart() {
    startPos = transform().position();
    // A direction too short to normalise becomes zero, so the rocket then only wiggles about its
    // start.
    const float len = magnitude(directionOffset);
    directionOffset = len > 1e-5f ? directionOffset / len : Vec3(0.f);
}

float RocketLaunch::progress(float u) {
    if (u < 0.5f) return u;
    // The easing half joins the steady half at 0.5: u = 0.75 gives r = 0.5, hence 0.5 + 0.5 * 0.75
    // = 0.875.
    const float r = 1.f - 2.f * (u - 0.5f);
    return 0.5f + 0.5f * (1.f - r * r);
}

void RocketLaunch::onFrame() {
    if (!isMoving_) return;
    timer += time().deltaTime();
    // A zero duration counts as one second.
    float u = timer / (duration > 0.f ? duration : 1.f);
    if (u >= 1.f) {
        // Clamped before the last placement, so the flight ends at the full distance and not
        // beyond it.
        u = 1.f;
        isMoving_ = false;
    }
    const float e = progress(u);
    const auto t = static_cast<float>(time().time());
    const Vec3 along = directionOffset * (distance * e);
    transform().setPosition(
        startPos + along +
        Vec3(wiggleAmount * std::sin(wiggleSpeed * t), 0.f, wiggleAmount * std::cos(0.8f * wiggleSpeed * t)));
}
