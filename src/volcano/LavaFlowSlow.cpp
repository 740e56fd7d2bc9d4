// The lava river's twin check and texture scroll.
#include "volcano/LavaFlowSlow.h"

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/Renderable.h"

using namespace plat;

namespace {

void setOffset(const Ref<Renderable>& r, float v) {
    if (Renderable* renderer = r.get())
        if (auto m = renderer->material()) m->setTextureOffset("_MainTex", {0.f, v});
}

} // namespace

void LavaFlowSlow::onStart() {
    // One time in five the twin check is skipped.
    if (random().range(1, 6) != 2) giveWayToTwins();
    Started = true;
    Once = true;
    SteamStart = Steampoint.empty() ? nullptr : find(Steampoint);
    SPT = SteamStart ? &SteamStart->transform() : nullptr;
    SP = random().range(9.8e-5f, 1.19e-4f);
    rend = gameObject().getComponent<Renderable>();
    rend2 = Flow2 ? Flow2->getComponent<Renderable>() : nullptr;
    offset = kStartOffset;
    setOffset(rend, offset);
}

void LavaFlowSlow::giveWayToTwins() {
    flow.clear();
    for (GameObject* o : findAllWithTag("Flow")) flow.emplace_back(o);
    for (const auto& ref : flow) {
        GameObject* other = ref.get();
        if (!other || other == &gameObject()) continue;
        // A "Flow" object that is not a river has no vent to share.
        LavaFlowSlow* river = other->getComponent<LavaFlowSlow>();
        if (river && river->Volname == Volname && Volname != "pool1") destroyObject();
    }
}

void LavaFlowSlow::onPhysicsStep() {
    offset += SP;
    scroll();
    if (offset > kEndOffset) destroyObject();
}

void LavaFlowSlow::scroll() {
    setOffset(rend, offset);
    setOffset(rend2, offset);
}
