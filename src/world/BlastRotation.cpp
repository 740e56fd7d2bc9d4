// The blast spin.
#include "world/BlastRotation.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"

#include <algorithm>

using namespace plat;

namespace {
// Blast spins reach about 1100 rad/s per axis; bodies are capped lower unless told.
constexpr float kFastestSpin = 2000.f;
} // namespace

void BlastRotation::onStart() {
    if (!RB) RB = gameObject().getComponent<Rigidbody>();
    if (SpinTime == 0.f) SpinTime = 0.2f;
    if (randomExtraTime) ExtraSpinTime = random().range(-ExtraSpinTime, ExtraSpinTime);
    Spins = true;
    if (ExtraSpin) {
        const auto x = static_cast<float>(random().range(-1112, 1112));
        V3 = Vec3(x, static_cast<float>(random().range(-1112, 1112)), 0.f);
    } else {
        V3 = drawSpin(-22, 22);
    }
    allowFastSpin();
    callLater(&BlastRotation::spin, ExtraSpinTime + 1.0);
}

void BlastRotation::onPhysicsStep() {
    if (!Spins) return;
    if (Rigidbody* body = RB.get()) body->setAngularVelocity(V3);
}

void BlastRotation::StartSpin() {
    Spins = true;
    V3 = drawSpin(-1000, 1000);
    allowFastSpin();
    callLater(&BlastRotation::spin, 1.0);
}

void BlastRotation::BlastBird() {
    Spins = true;
    // One time in two a new axis: each component a whole number of 555 to 1110, turned the negative way.
    if (random().range(1, 3) == 1) V3 = -drawSpin(555, 1111);
    allowFastSpin();
    callLater(&BlastRotation::spin, 1.0);
}

Vec3 BlastRotation::drawSpin(int lo, int hi) {
    const auto x = static_cast<float>(random().range(lo, hi));
    const auto y = static_cast<float>(random().range(lo, hi));
    return Vec3(x, y, static_cast<float>(random().range(lo, hi)));
}

void BlastRotation::allowFastSpin() {
    if (Rigidbody* body = RB.get()) body->maxAngularVelocity = std::max(body->maxAngularVelocity, kFastestSpin);
}
