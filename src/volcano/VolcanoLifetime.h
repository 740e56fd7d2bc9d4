// Removes a spawned piece of eruption debris (a decal, a fire, a crack) a set time after it appears, so that
// long eruptions do not pile up what they leave behind.
#pragma once

#include "platform/Component.h"

class VolcanoLifetime : public plat::Component {
public:
    static constexpr const char* kTypeName = "VolcanoLifetime";

    /// Game seconds the object lives after its first frame.
    float seconds = 30.f;

    NV_FIELDS(seconds)

protected:
    void onStart() override { destroyObject(seconds); }
};
