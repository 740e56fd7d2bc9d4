// On the liner root: keeps the hull's splash markers switched off until they have sunk to the activation
// height, checking at shrinking intervals once the liner takes on water.
#pragma once

#include "platform/Component.h"

#include <vector>

class SplashActivator : public plat::Component {
public:
    static constexpr const char* kTypeName = "SplashActivator";

    float activationHeight = 0.f;                           ///< world height at or below which a marker is switched on
    std::vector<plat::Ref<plat::GameObject>> splashObjects; ///< the markers, collected when created
    float RepeatTime = 37.f; ///< game seconds, base of the wait between checks; 1.5 less after each check

    NV_FIELDS(activationHeight, splashObjects, RepeatTime)
    NV_OPS(StartWaveChecks, CheckDistances)

    /// (Re)starts the checks: the first 30 s from now, then one every max(RepeatTime, 5) s.
    void StartWaveChecks();
    /// One check: switches on every marker at or below the activation height.
    void CheckDistances();

protected:
    void onCreate() override;

private:
    plat::Sequence WaveChecks();
    plat::SequenceHandle waveCheckRoutine;
};
