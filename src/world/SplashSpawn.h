// A splash marker on the hull. Only what the water-line detector calls exists yet.
#pragma once

#include "platform/Component.h"

class SplashSpawn : public plat::Component {
public:
    static constexpr const char* kTypeName = "SplashSpawn";

    plat::Ref<plat::GameObject> splashEffect; ///< the effect made when the marker fires
    bool EffectRot = false;                   ///< the effect also takes the marker's rotation
    int splashStarts = 0;                     ///< how often the splash was asked for (until splashes are built)

    NV_FIELDS(splashEffect, EffectRot)
    NV_OPS(StartSplash)
    /// Spawns the splash at the marker and hides it (not built yet: only counts).
    void StartSplash() { ++splashStarts; }
};
