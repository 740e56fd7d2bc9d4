// Funnel collapse: slow, fast, or standing.
#include "liner/SmokeStackControl.h"

#include "people/RopeAnchorWiggle.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"

using namespace plat;

namespace {
// Runs a funnel's collapse through delayed calls and the RopeAnchorWiggle on its cables. One draw
// at start settles whether a funnel that may stand does so, and marks its cables with NoBreak.
// Both start methods can set the first cable wiggling and schedule SnapCables and
// CollapseSmokeStack; they differ in their delays and in whether they heed that draw.
RopeAnchorWiggle* wiggleOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<RopeAnchorWiggle>() : nullptr;
}
} // namespace

void SmokeStackControl::onStart() {
    if (GameObject* d = smokeStackdestroy.get()) d->setActive(false);
    // A funnel that may stand does so three times in four (a draw of 1, 3 or 4 out of [1, 5)).
    if (NoDestroy && random().range(1, 5) != 2) {
        NoDestroyOnce = true;
        for (const auto& cable : Cables)
            if (RopeAnchorWiggle* w = wiggleOf(cable)) w->NoBreak = true;
    }
}

void SmokeStackControl::startFirstCable() {
    if (RopeAnchorWiggle* w = wiggleOf(Cable1)) w->StartWiggleMove();
}

// A funnel that drew to stand skips the first cable's wiggle and the collapse. Its cables are
// still set off after 4 to 6 s, and the object is removed after DestoyTime.
void SmokeStackControl::StartDestroy() {
    if (NoDestroyOnce) {
        log().info("NoDestroyOnce is true, skipping destruction.");
        callLater(&SmokeStackControl::DestroySmokeStack, DestoyTime);
        callLater(&SmokeStackControl::SnapCables, random().range(4.f, 6.f));
        return;
    }
    startFirstCable();
    callLater(&SmokeStackControl::SnapCables, random().range(4.f, 6.f));
    // The earliest collapse, at 10 s, comes well after the latest cable snap at 6 s.
    callLater(&SmokeStackControl::CollapseSmokeStack, random().range(10.f, 12.f));
}

void SmokeStackControl::StartDestroyNow() {
    startFirstCable();
    callLater(&SmokeStackControl::SnapCables, random().range(1.f, 1.8f));
    callLater(&SmokeStackControl::CollapseSmokeStack, random().range(1.7f, 2.2f));
}

void SmokeStackControl::SnapCables() {
    if (ParticleSystem* p = ps.get()) p->emissionRate = 0.f;
    if (ParticleSystem* p = ps2.get()) p->emissionRate = 0.f;
    for (const auto& cable : Cables) {
        RopeAnchorWiggle* w = wiggleOf(cable);
        if (!w) continue;
        // Each cable draws its own delay, so they need not all part at the same moment.
        w->SnapDelay = static_cast<float>(random().range(1, 3)); // whole 1 or 2
        w->StartWiggleMove();
    }
}

void SmokeStackControl::CollapseSmokeStack() {
    if (GameObject* d = smokeStackdestroy.get()) d->setActive(true);
    // Only the renderer goes off. The main object stays active, so its children and other
    // components are not switched off with it.
    if (GameObject* m = smokeStackmain.get())
        if (auto* mesh = m->getComponent<MeshRenderer>()) mesh->setEnabled(false);
    if (GameObject* v = smokeVent.get()) v->setActive(false);
}

void SmokeStackControl::DestroySmokeStack() { destroyObject(); }
