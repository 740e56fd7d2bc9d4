// The falling shower's schedule.
#include "world/ParitcalFall.h"

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"

using namespace plat;

void ParitcalFall::onStart() {
    ps = gameObject().getComponent<ParticleSystem>();
    startSequence(Shower());
}

// A rate "between a and b" is drawn once per step: the rate of a system is one number.
void ParitcalFall::rate(float lo, float hi) {
    const float r = random().range(lo, hi);
    if (ParticleSystem* p = ps.get()) p->emissionRate = r;
}

Sequence ParitcalFall::Shower() {
    co_await Wait{random().range(0.3f, 0.7f)};
    co_await Wait{0.4};
    rate(15.f, 20.f);
    co_await Wait{2.0};
    rate(25.f, 30.f);
    co_await Wait{1.4};
    rate(20.f, 20.f);
    co_await Wait{1.0};
    rate(16.f, 20.f);
    co_await Wait{0.5};
    rate(15.f, 20.f);
    co_await Wait{0.4};
    rate(10.f, 15.f);
    co_await Wait{0.3};
    rate(8.f, 10.f);
    co_await Wait{0.3};
    rate(5.f, 8.f);
}
