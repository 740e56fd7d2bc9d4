// Speed-driven emission and its wind-down.
#include "world/ParticalSpeedAdjust.h"

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace plat;

void ParticalSpeedAdjust::onStart() {
    // The rate formulas read this copy, so changing ExtraParticalammount after start has no
    // effect.
    epa = ExtraParticalammount;
    Particals = gameObject().getComponent<ParticleSystem>();
    ParticalLifeOrgMin = static_cast<float>(random().range(2, 4));
    callLater(&ParticalSpeedAdjust::BurnTime, 4.0);
}

void ParticalSpeedAdjust::onPhysicsStep() {
    if (!Once1) return;
    const Vec3 here = transform().position();
    const float v = distance(here, lastPosition) / time().deltaTime();
    MaxParticals = v;
    lastPosition = here;
    followSpeed(v);
    // An emitter slower than 0.02 units per second when BurnTime fires is not wound down yet; the
    // test repeats each step until it moves faster.
    if (Once2 && MaxParticals >= 0.02f) beginWindDown();
}

void ParticalSpeedAdjust::followSpeed(float v) {
    // With v = 6, ExtraLife 0, a draw of 2 and ParticalLifeOrgMin 3, the divisor is 3 + 2 = 5 and
    // the lifetime 0.2 s; with DoubleParticals it is 1 + 2 = 3, about 0.33 s. Faster movement
    // means shorter lives.
    const float divisor = (DoubleParticals ? v / 6.f : v * 0.5f) + ExtraLife + random().range(1.8f, 2.4f);
    if (ParticleSystem* p = Particals.get()) p->startLifetime = MinMax((ParticalLifeOrgMin / 3.f) / divisor);
    setRate(DoubleParticals ? v * 5.f + epa + 2.f : epa + (v / 5.5f) * 5.f + 2.f);
}

void ParticalSpeedAdjust::beginWindDown() {
    MaxParticals *= 0.5f;
    const float m = MaxParticals;
    setRate(DoubleParticals ? epa + m * 5.f * 0.5f + 2.f : (m / 6.f) * 5.f + epa + 2.f);
    startSequence(WindDown());
    // Stops the per-step measuring, which would otherwise overwrite the MaxParticals that WindDown
    // keeps halving.
    Once1 = false;
}

// The wind-down table: each row sets a rate from the speed as it stands, then waits.
Sequence ParticalSpeedAdjust::WindDown() {
    const bool dbl = DoubleParticals;
    co_await Wait{static_cast<double>(random().range(2, 8))};
    // This halving sets no rate; it shows only in the next row. A measured speed of 6 is 3 on
    // entry, 1.5 here, 0.75 after the second wait and 0.375 for the last rows.
    MaxParticals *= 0.5f;
    co_await Wait{static_cast<double>(random().range(2, 8))};
    MaxParticals *= 0.5f;
    float m = MaxParticals;
    setRate(dbl ? epa + m * 5.f * 0.5f + 2.f : m / 7.f * 5.f + epa + 2.f);
    co_await Wait{2.0};
    setRate(dbl ? m * 5.f / 3.f + epa * 0.5f + 2.f : m * 0.125f * 5.f + epa * 0.5f + 2.f);
    co_await Wait{2.0};
    MaxParticals *= 0.5f;
    // The local copy must be refreshed after the halving, as the remaining rows read only `m`.
    m = MaxParticals;
    setRate(dbl ? m * 5.f * 0.25f + epa / 3.f + 2.f : m / 9.f * 5.f + epa / 3.f + 2.f);
    co_await Wait{1.0};
    setRate(dbl ? m * 5.f / 5.f + epa * 0.25f + 2.f : m / 10.f * 5.f + epa * 0.25f + 2.f);
    co_await Wait{1.0};
    setRate(dbl ? m * 5.f / 6.f + epa * 0.25f + 2.f : m / 11.f * 5.f + epa * 0.25f + 2.f);
    co_await Wait{1.0};
    setRate(dbl ? m * 5.f * 0.125f + epa / 5.f + 2.f : m / 12.f * 5.f + epa / 5.f + 2.f);
    co_await Wait{3.0};
    // Each row keeps a constant 2 in its rate, so the table alone never reaches zero; this call
    // ends the emission.
    if (ParticleSystem* p = Particals.get()) p->stop(false);
}

void ParticalSpeedAdjust::setRate(float rate) {
    if (ParticleSystem* p = Particals.get()) p->emissionRate = rate;
}
