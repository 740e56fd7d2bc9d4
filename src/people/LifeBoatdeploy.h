// A lifeboat on its davits that the captain (or an automatic launcher) orders away: the crew come out,
// the cover comes off, the boarders walk aboard, the davits swing out and the boat is lowered to the sea.
#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

#include <memory>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
class LineRenderer;
class Random;
} // namespace plat

class LifeBoatdeploy : public plat::Component {
public:
    static constexpr const char* kTypeName = "LifeBoatdeploy";
    using Objects = std::vector<plat::Ref<plat::GameObject>>;
    using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;

    plat::Ref<plat::Animator> ani;              ///< the davit animator on its own object
    Objects Staff;                              ///< the crew, each with a SmartCurvedMover; hidden until the order
    Objects Passengers;                         ///< the boarders, each with a SmartCurvedMover; hidden until boarding
    bool Once = false;                          ///< not yet ordered away
    plat::Ref<plat::GameObject> LifeBoat;       ///< its own object
    float StaffReturnT = 86.f;                  ///< seconds; plus 45 s from the start of boarding to the crew's return
    bool randomIntervals = true;                ///< show the crew and the boarders one by one (false: never shown)
    float minDelay = 0.f, maxDelay = 0.f;       ///< seconds between crew members; boarders use the staggered rule
    plat::Ref<plat::Animator> CoverAni;         ///< the boat cover's animator (optional)
    plat::Ref<plat::LineRenderer> rope1, rope2; ///< the davit rope lines (optional)
    float Soundlevel = 0.f;
    Clips Deployplaysound;  ///< one plays when the davits start
    Clips Deployplaysound2; ///< one plays when the lowering starts

    NV_FIELDS(ani, Staff, Passengers, Once, LifeBoat, StaffReturnT, randomIntervals, minDelay, maxDelay, CoverAni,
              rope1, rope2, Soundlevel, Deployplaysound, Deployplaysound2)
    NV_OPS(DeployLifeBoat, waitforPassengers, DeployWithPassangers, DisableAnimator, StaffReturn, deletestaff)

    /// Starts the launch once; later calls do nothing.
    void DeployLifeBoat();
    /// 18 s after the order: the cover comes off and boarding starts.
    void waitforPassengers();
    /// The davits swing out with the ropes set free.
    void DeployWithPassangers();
    /// The davit animation is over: the lowering takes over.
    void DisableAnimator();
    /// The crew turn back.
    void StaffReturn();
    /// The crew stop and are removed 17 s later; the component switches off.
    void deletestaff();

    plat::Sequence CrewSequence();
    plat::Sequence BoardingSequence();

protected:
    void onStart() override;

private:
    void releaseBoarder(plat::GameObject& boarder);
    void playOne(const Clips& clips);
};

/// Shows each entry of `list` in order after a wait drawn in [minDelay, maxDelay]; gone entries still cost
/// their wait. Shared by the davit launch and the forced launch.
plat::Sequence showCrewOneByOne(LifeBoatdeploy::Objects list, float minDelay, float maxDelay, plat::Random& random);
