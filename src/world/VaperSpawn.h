// Switches on two vapour trails 40 s after its first frame.
#pragma once

#include "platform/Component.h"

class VaperSpawn : public plat::Component {
public:
    static constexpr const char* kTypeName = "VaperSpawn";

    plat::Ref<plat::GameObject> Vap1; ///< carries a trail renderer
    plat::Ref<plat::GameObject> Vap2; ///< carries a trail renderer

    NV_FIELDS(Vap1, Vap2)
    NV_OPS(ShowVape)

    /// Switches on the trail renderers of `Vap1` and `Vap2`.
    void ShowVape();

protected:
    void onStart() override;
};
