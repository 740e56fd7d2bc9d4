// A trigger on the hull that, once the sea reaches it, launches its boats one by one in random order.
#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
} // namespace plat

class lifeBoatAutoDeply : public plat::Component {
public:
    static constexpr const char* kTypeName = "lifeBoatAutoDeply";

    std::vector<plat::Ref<plat::GameObject>> LifeBoats;      ///< each has a LifeBoatdeploy on itself or below
    float minDeployDelay = 0.f, maxDeployDelay = 0.f;        ///< seconds before each launch
    std::vector<std::shared_ptr<plat::AudioClip>> SoundPlay; ///< one plays at the sea contact
    float Soundlevel = 0.f;
    plat::Ref<plat::Transform> AudioOrigin; ///< where the sound plays (the sea contact when unset)
    bool AutoFindOrigin = false;            ///< take AudioOrigin from "CHATTERpoints"

    NV_FIELDS(LifeBoats, minDeployDelay, maxDeployDelay, SoundPlay, Soundlevel, AudioOrigin, AutoFindOrigin)

    plat::Sequence LaunchSequence();

protected:
    void onCreate() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    bool Once = true;
};
