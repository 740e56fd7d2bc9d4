// A puff of smoke that leaves what made it, joins the smoke registry (so the ambient manager turns it toward
// the viewer) and goes 35 s later.
#pragma once

#include "platform/Component.h"

class SmokeFaceCAM : public plat::Component {
public:
    static constexpr const char* kTypeName = "SmokeFaceCAM";

    NV_OPS(DestroyNow)

    /// Leaves the registry and destroys its object.
    void DestroyNow();

    /// Game seconds from the start to the removal.
    static constexpr double kLifetime = 35.0;

protected:
    void onStart() override;
    void onDestroy() override;
};
