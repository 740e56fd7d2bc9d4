// A crowd of passengers hidden at the start and shown one by one in shuffled order at random intervals;
// optionally a second wave of hidden copies a minute later, if the liner is not sinking by then.
#pragma once

#include "platform/Component.h"

#include <vector>

class CROWDcontrols : public plat::Component {
public:
    static constexpr const char* kTypeName = "CROWDcontrols";
    using Objects = std::vector<plat::Ref<plat::GameObject>>;

    bool enableAllInstantly = false; ///< show every passenger at once before the first frame
    float FirstDelay = 0.f;          ///< game seconds before the first release of a wave
    float minDelay = 0.f;            ///< the wait before each release is U(minDelay, 2.6 x maxDelay) seconds
    float maxDelay = 0.f;
    Objects Passengers;                      ///< walker roots; shuffled in place before the first frame
    bool Clone = false;                      ///< prepare a second wave of copies
    float cloneDelay = 60.f;                 ///< game seconds from the first frame to the second wave
    plat::Ref<plat::GameObject> SINKcontrol; ///< the liner root "Norvessa3", whose sinking flag decides the second wave

    NV_FIELDS(enableAllInstantly, FirstDelay, minDelay, maxDelay, Passengers, Clone, cloneDelay, SINKcontrol)

    /// Swaps entry i with entry R(i, n) for each i in order.
    void ShufflePassengers(Objects& list);
    void EnableAllPassengers();
    /// Hidden copies of the passengers under this object, index-aligned with the shuffled list.
    void CreateClones();
    /// Waits FirstDelay, then shows the entries one by one (the staggered activation rule).
    plat::Sequence ActivatePassengers(Objects list);
    plat::Sequence ActivateClonesAfterDelay();
    const Objects& clonedPassengers() const { return clonedPassengers_; }

protected:
    void onStart() override;

private:
    bool linerSinking() const;
    Objects clonedPassengers_;
};
