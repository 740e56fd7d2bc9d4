// A funnel: standing, collapsing (cables wiggling, collapse scheduled) or collapsed. The water reaching its
// cable anchor starts the slow collapse, the hull split the fast one; some funnels may stay standing.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class ParticleSystem;
} // namespace plat

class SmokeStackControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "SmokeStackControl";

    plat::Ref<plat::ParticleSystem> ps;
    plat::Ref<plat::ParticleSystem> ps2;
    plat::Ref<plat::GameObject> smokeStackmain;
    plat::Ref<plat::GameObject> smokeStackdestroy;
    plat::Ref<plat::GameObject> smokeVent;
    std::vector<plat::Ref<plat::GameObject>> Cables;
    plat::Ref<plat::GameObject> Cable1;
    bool NoDestroy = false;
    bool NoDestroyOnce = false;
    float DestoyTime = 0.f;

    NV_FIELDS(ps, ps2, smokeStackmain, smokeStackdestroy, smokeVent, Cables, Cable1, NoDestroy, NoDestroyOnce,
              DestoyTime)
    NV_OPS(StartDestroy, StartDestroyNow, SnapCables, CollapseSmokeStack, DestroySmokeStack)

    /// Slow collapse (the water reached the funnel's cables); a funnel that stays standing only drops its cables.
    void StartDestroy();
    /// Fast collapse at the hull split, whether or not the funnel would have stood.
    void StartDestroyNow();
    /// Stops the smoke and snaps every cable.
    void SnapCables();
    /// Swaps the intact funnel for the collapsed one.
    void CollapseSmokeStack();
    /// Removes the funnel's holder.
    void DestroySmokeStack();

protected:
    void onStart() override;

private:
    void startFirstCable();
};
