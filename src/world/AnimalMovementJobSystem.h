// A simple mover of the birds: every frame it flies the birds that were shown at the start straight ahead,
// as one parallel job.
#pragma once

#include "platform/Component.h"
#include "platform/TransformJobs.h"

#include <vector>

class AnimalMovementJobSystem : public plat::Component {
public:
    static constexpr const char* kTypeName = "AnimalMovementJobSystem";

    std::vector<plat::Ref<plat::GameObject>> Animals; ///< every object tagged "Animal" at the start
    float mySpeed = 5.f;                              ///< flight speed, units per second

    NV_FIELDS(Animals, mySpeed)

    /// The job list (tests read it).
    const plat::TransformJobList& jobs() const { return transformArray; }

protected:
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    plat::TransformJobList transformArray; // built once, never rebuilt: destroyed birds drop out
};
