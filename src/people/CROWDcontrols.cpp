// Crowd release: the first wave, and the second wave of copies.
#include "people/CROWDcontrols.h"

#include "liner/SINKcontrol.h"
#include "people/PassangerMove.h"
#include "people/StaggeredActivation.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <utility>

using namespace plat;

// Hides the passengers, shuffles them and releases them one after another. With Clone set it also
// prepares hidden copies and releases those as a second wave after cloneDelay, unless the liner is
// sinking by then. Both waves go through the same shuffle and the same staggered activation.
void CROWDcontrols::onStart() {
    SINKcontrol = find("Norvessa3");
    show(Passengers, false);
    if (enableAllInstantly) EnableAllPassengers();
    ShufflePassengers(Passengers);
    startSequence(ActivatePassengers(Passengers));
    if (Clone) {
        enableAllInstantly = false;
        CreateClones();
        startSequence(&CROWDcontrols::ActivateClonesAfterDelay);
    }
}

void CROWDcontrols::ShufflePassengers(Objects& list) {
    const int n = static_cast<int>(list.size());
    // Swaps each place with a random one from itself to the end, so an entry already placed is not
    // moved again. For three entries the first draws from 0 to 2 and the last can only keep its
    // place.
    for (int i = 0; i < n; ++i)
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random().range(i, n))]);
}

void CROWDcontrols::EnableAllPassengers() { show(Passengers, true); }

void CROWDcontrols::CreateClones() {
    // One slot for each passenger; those skipped below leave an empty entry, which stays in the
    // list handed to the second wave.
    clonedPassengers_.assign(Passengers.size(), nullptr);
    for (std::size_t i = 0; i < Passengers.size(); ++i) {
        GameObject* source = Passengers[i].get();
        if (!source) continue;
        // A passenger the people level removed is still there until the frame ends: a copy of it would
        // come out as a figure standing still for good.
        if (const auto* walker = source->getComponent<PassangerMove>(); walker && walker->thinned()) continue;
        GameObject* copy = instantiate(*source, &transform(), false);
        if (!copy) continue;
        const Transform& from = source->transform();
        // Local values are taken over as they are, so a copy stands where its source does if both
        // share the same parent space.
        copy->transform().setLocalPosition(from.localPosition());
        copy->transform().setLocalRotation(from.localRotation());
        copy->transform().setLocalScale(from.localScale());
        if (auto* walker = copy->getComponent<PassangerMove>()) walker->startAtRandomWaypoint = false;
        copy->setActive(false);
        clonedPassengers_[i] = copy;
    }
}

Sequence CROWDcontrols::ActivatePassengers(Objects list) {
    return staggeredActivation(std::move(list), FirstDelay, minDelay, maxDelay, random());
}

Sequence CROWDcontrols::ActivateClonesAfterDelay() {
    co_await Wait{cloneDelay};
    // Asked once, after the wait: a sinking that begins later does not hold back the second wave.
    if (linerSinking()) co_return; // the copies stay hidden for good
    log().info("ACTIVATE CLONES!!!!!!!!!!!!!   PART2");
    ShufflePassengers(clonedPassengers_);
    startSequence(ActivatePassengers(clonedPassengers_));
}

bool CROWDcontrols::linerSinking() const {
    GameObject* liner = SINKcontrol.get();
    // The leading :: reaches the class, because the member of the same name hides it here. Without
    // a liner or this component the answer is false and the copies are released.
    const auto* sink = liner ? liner->getComponent<::SINKcontrol>() : nullptr;
    return sink && sink->Sinking;
}
