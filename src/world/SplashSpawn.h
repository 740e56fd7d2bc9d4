// A hidden splash marker on the hull: the water-line detector fires it, and it leaves its splash effect on
// the sea where it stood.
#pragma once

#include "platform/Component.h"

class SplashSpawn : public plat::Component {
public:
    static constexpr const char* kTypeName = "SplashSpawn";

    plat::Ref<plat::GameObject> splashEffect; ///< template of the effect left behind
    bool EffectRot = false;                   ///< the effect also takes the marker's rotation

    NV_FIELDS(splashEffect, EffectRot)
    NV_OPS(StartSplash)

    /// Leaves a copy of the splash effect at the marker's pose and switches the marker off.
    void StartSplash();

protected:
    void onCreate() override;
};
