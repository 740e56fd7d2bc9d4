// Switches a list of objects on one by one at random moments: the electrical shorts that spark across the
// liner once the power fails or the hull splits. The holder removes itself once all are on.
#pragma once

#include "platform/Component.h"

#include <vector>

class RandomEnable : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomEnable";

    std::vector<plat::Ref<plat::GameObject>> objectsToEnable; ///< switched off at creation, on one at a time
    float minDelay = 2.f;                                     ///< game seconds, shortest wait before a switch-on
    float maxDelay = 8.f;                                     ///< game seconds, longest wait before a switch-on

    NV_FIELDS(objectsToEnable, minDelay, maxDelay)
    NV_OPS(StartElectrics)

    /// The staggered switch-on: a random wait before each object, in random order, then the holder goes 4 s
    /// after the last. Run as a timed sequence of this component; two runs go on side by side.
    plat::Sequence RandomEnableRoutine();
    /// Starts the same sequence (for scene bindings).
    void StartElectrics();

protected:
    void onCreate() override;
};
