// A deck boat forced off when the sea reaches it: its crew appear, it plays the forced-launch animation
// and a floating boat takes its place.
#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

#include <vector>

namespace plat {
class Animator;
} // namespace plat

class SubLifeBoatControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "SubLifeBoatControl";

    plat::Ref<plat::Animator> Amin;                 ///< the deck boat's animator, with the state "LifeBoatForce"
    plat::Ref<plat::GameObject> BoatFloat;          ///< the floating boat, hidden until the swap
    plat::Ref<plat::GameObject> BoatDestroy;        ///< the deck boat, removed at the swap
    std::vector<plat::Ref<plat::GameObject>> Staff; ///< the crew, hidden until the sea arrives
    float minDelay = 0.f, maxDelay = 0.f;           ///< seconds between crew members
    float engageDelay = 0.f;                        ///< seconds from the forced-launch animation to the swap
    float AniDelay = 0.f;                           ///< seconds from the sea contact to the animation
    plat::Ref<plat::Animator> CoverAni;             ///< the boat cover's animator (optional)

    NV_FIELDS(Amin, BoatFloat, BoatDestroy, Staff, minDelay, maxDelay, engageDelay, AniDelay, CoverAni)
    NV_OPS(DeployForce, waitforPassengers, BoatAnimation, CoverAnimation, RemoveCover, EngageBoat)

    /// The forced launch, once.
    void DeployForce();
    /// Hides every crew member.
    void waitforPassengers();
    void BoatAnimation();
    void CoverAnimation();
    void RemoveCover();
    /// The floating boat takes the deck boat's place.
    void EngageBoat();
    plat::Sequence CrewSequence();

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    bool Once = true;
};
