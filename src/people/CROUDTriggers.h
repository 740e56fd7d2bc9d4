// A trigger on the hull that releases its crowd groups one by one once the rising sea reaches it, plays a
// crowd sound and raises the walkers' urgency ("SKINK#time").
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
}

class CROUDTriggers : public plat::Component {
public:
    static constexpr const char* kTypeName = "CROUDTriggers";

    std::vector<plat::Ref<plat::GameObject>> CROWDS; ///< the crowd groups it releases
    float minDeployDelay = 0.f;                      ///< bounds of the wait before each release, game seconds
    float maxDeployDelay = 0.f;
    float Sinktime = 0.f;   ///< the urgency read at the sea contact
    float Soundlevel = 0.f; ///< volume of the crowd sound
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;
    plat::Ref<plat::Transform> AudioOrigin; ///< where the sound plays (the trigger itself when unset)
    bool AutoFindOrigin = false;            ///< take AudioOrigin from "CHATTERpoints"

    NV_FIELDS(CROWDS, minDeployDelay, maxDeployDelay, Sinktime, Soundlevel, playsound, AudioOrigin, AutoFindOrigin)

    /// Releases the groups in random order, one wait apart, then removes the trigger.
    plat::Sequence DEPLOYCROUDS();
    bool armed() const { return Once_; }

protected:
    void onCreate() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    bool Once_ = true;
};
