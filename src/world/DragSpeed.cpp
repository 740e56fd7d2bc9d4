// The distance-tuned spray.
#include "world/DragSpeed.h"

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ParticleSystem.h"

#include <algorithm>

using namespace plat;

DragSpeed::Tuning DragSpeed::tuningAt(float d) {
    Tuning t{};
    // The scale shrinks evenly from 0.01 at d = 0 to 0.005 at d = 9 and then stays there; at d =
    // 4.5, s is 0.5 and the scale 0.0075.
    const float s = clamp01(std::min(d / 9.f, 1.f));
    t.scale = 0.01f - 0.005f * s;
    t.drag = d / 1.8f + 3.2f;
    t.speedA = 62.f / (3.f * d + 1.f) + (d / 2.f + 1.f);
    t.speedB = 2.f;
    t.sizeA = 15.f / (d / 2.f + 1.f);
    t.sizeB = 11.f / (d / 2.f + 1.f);
    // Far sprays (d above 16 and 20) would get negative lifetimes: they live no time at all instead.
    t.lifeA = std::max(0.f, (5.f - (d / 4.f + 1.f)) / 1.7f);
    t.lifeB = std::max(0.f, (6.f - (d / 4.f + 1.f)) / 1.7f);
    t.gravity = 0.14f / (d / 2.f + 1.f);
    t.rate = 1400.f / (d + 1.f);
    return t;
}

// The distance is measured once, at the start, so moving the spray later does not retune it.
void DragSpeed::onStart() {
    GameObject* ref = findWithTag("REFpoint");
    ReferencePoint = ref ? &ref->transform() : nullptr;
    ps = gameObject().getComponentInChildren<ParticleSystem>();
    ParticleSystem* p = ps.get();
    // Without a reference point or a particle system, the spray keeps its own settings.
    if (!ref || !p) return;
    // The floor of 0.01 keeps d at 0.17 or more, even right on the reference point. Half a unit
    // away gives d = 8.5.
    const float d = std::max(distance(transform().position(), ref->transform().position()), 0.01f) * 17.f;
    Distance = d;
    const Tuning t = tuningAt(d);
    transform().setLocalScale(Vec3(t.scale));
    p->limitVelocityEnabled = true;
    p->limitVelocityDrag = t.drag;
    p->startSpeed = MinMax(t.speedA, t.speedB);
    p->startSize = MinMax(t.sizeA, t.sizeB);
    p->startLifetime = MinMax(t.lifeA, t.lifeB);
    p->gravityModifier = t.gravity;
    p->emissionRate = t.rate;
}
