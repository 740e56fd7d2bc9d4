// Keeps leaving copies of an effect at its own pose, one every 5 to 11 s after the first 30 s.
#pragma once

#include "platform/Component.h"

class ConstantSplatter : public plat::Component {
public:
    static constexpr const char* kTypeName = "ConstantSplatter";

    plat::Ref<plat::GameObject> SE; ///< the effect template
    /// Game seconds a copy lives, unless the template removes itself (carries a DestroyObjectTimer); 0 keeps
    /// copies for good.
    float copyLifetime = 30.f;

    NV_FIELDS(SE, copyLifetime)
    NV_OPS(SpawnNewSplatter)

    /// Schedules the next copy and leaves one now.
    void SpawnNewSplatter();

protected:
    void onStart() override;

private:
    plat::Ref<plat::Transform> T;
};
