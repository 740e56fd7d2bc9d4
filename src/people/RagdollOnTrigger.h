// A deck trigger that, once armed, gathers the walkers (or deck chairs) on it for half a second and swaps
// them for falling ragdolls (or loose chairs) in random batches at random intervals.
#pragma once

#include "platform/Component.h"

#include <vector>

class RagdollOnTrigger : public plat::Component {
public:
    static constexpr const char* kTypeName = "RagdollOnTrigger";
    using ObjectList = std::vector<plat::Ref<plat::GameObject>>;

    plat::Ref<plat::GameObject> Hullback;          ///< the hull part ragdolls ride on with BackOfShip
    plat::Ref<plat::GameObject> HullFront;         ///< the hull part they ride on otherwise
    plat::Ref<plat::GameObject> ragdollTemplate;   ///< the ragdoll that replaces a walker
    plat::Ref<plat::GameObject> DeckChairTemplate; ///< the loose chair that replaces a deck chair
    float minDelay = 2.f;                          ///< bounds of the wait after each swap, game seconds
    float maxDelay = 4.f;
    ObjectList mansInTrigger; ///< gathered person colliders
    ObjectList Deckchairs;    ///< gathered deck chairs
    bool CheckMan = false;    ///< gather people ("MAN"), else deck chairs ("Dchair")
    bool BackOfShip = false;  ///< attach what it makes to Hullback, else HullFront
    bool Once = true;         ///< the first gathered contact starts the half second

    NV_FIELDS(Hullback, HullFront, ragdollTemplate, DeckChairTemplate, minDelay, maxDelay, mansInTrigger, Deckchairs,
              CheckMan, BackOfShip, Once)
    NV_OPS(DisableColliders)

    /// Ends the gathering: the trigger's own collider goes off.
    void DisableColliders();

    /// Whether a swap sequence is running.
    bool processing() const { return isProcessing_; }

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& c) override;

private:
    void gatherMan(const plat::Contact& c);
    void gatherChair(plat::GameObject& chair);
    plat::Sequence PeopleSequence();
    plat::Sequence ChairSequence();
    /// Takes a random entry out of `list` (nullptr when that entry is gone).
    plat::GameObject* takeRandom(ObjectList& list);
    /// Makes a ragdoll of one gathered person collider; returns whether the per-swap wait follows.
    bool swapMan(plat::GameObject& manCollider);
    plat::Transform* holder() const;

    bool isProcessing_ = false;
};
