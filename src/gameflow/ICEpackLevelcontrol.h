// The ice field challenge: the start button places the pack of ice with its gates ahead of the liner; each
// gate passed counts, is stored per difficulty and refills a countdown that runs at double speed.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class Text;
}

class ICEpackLevelcontrol : public plat::Component {
public:
    static constexpr const char* kTypeName = "ICEpackLevelcontrol";

    int packHit = 0;                             ///< gates passed in this run
    float timer = 100.f;                         ///< game seconds: the countdown's full length (55 once created)
    float currentTimer = 0.f;                    ///< the running countdown
    plat::Ref<plat::GameObject> ICEpackEngage;   ///< "PACK ICE CHALLANGE"
    plat::Ref<plat::Transform> ICEpackTransform; ///< "PACK ICE CHALLANGE SPAWNER": where the pack is placed
    plat::Ref<plat::Text> timerText;             ///< "TIMER pack text"
    plat::Ref<plat::Text> packText;              ///< "IP LEVEL text"
    plat::Ref<plat::GameObject> ViewChange;
    plat::Ref<plat::GameObject> ViewChange2;
    plat::Ref<plat::GameObject> StartChallenge;
    plat::Ref<plat::GameObject> ShipBackEnd; ///< "TILT.BACK"

    NV_FIELDS(packHit, timer, currentTimer, ICEpackEngage, ICEpackTransform, timerText, packText, ViewChange,
              ViewChange2, StartChallenge, ShipBackEnd)
    NV_OPS(StartPackSystem, DisableIcePack)

    /// The start button: places and shows the pack and starts the countdown.
    void StartPackSystem();
    /// Hides the pack shown at the start (8 s after creation), unless a run has started.
    void DisableIcePack();
    bool isActive() const { return isActive_; }

protected:
    void onCreate() override;
    void onFrame() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    void refreshTexts();
    bool isActive_ = false;
    std::vector<plat::Ref<plat::GameObject>> counted_; // gates already counted, until they are gone
};
