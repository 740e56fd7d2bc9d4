// Switches the hull's splash points on as the water rises. Only the operation the sinking calls exists yet.
#pragma once

#include "platform/Component.h"

class SplashActivator : public plat::Component {
public:
    static constexpr const char* kTypeName = "SplashActivator";
    NV_OPS(StartWaveChecks)
    /// Starts the water-level checks (not built yet: does nothing).
    void StartWaveChecks() {}
};
