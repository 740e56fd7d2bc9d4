// Leaves a random splash where each particle of its system hits something.
#pragma once

#include "platform/Component.h"

#include <vector>

class ParticalCollisions : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParticalCollisions";

    std::vector<plat::Ref<plat::GameObject>> waterSplashTemplates; ///< splash effects left at hits
    int particleLayer = 0;                                         ///< layer bit mask; not read

    NV_FIELDS(waterSplashTemplates, particleLayer)

    /// What one contact against `other` does (the system calls it once per frame and hit object).
    void onParticleContact(plat::GameObject& other);

protected:
    void onStart() override;
};
