// An iceberg's reaction to the hull's ice triggers: fragments, the hull part's scrape mark, a wash and
// crunching sounds; the bow's iceberg hit switches its break animation on.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
} // namespace plat

class ICEbreak : public plat::Component {
public:
    static constexpr const char* kTypeName = "ICEbreak";

    plat::Ref<plat::GameObject> IceBreakup1;     ///< fragments for a contact with "ICEHIT"
    plat::Ref<plat::GameObject> IceBreakup1Deck; ///< fragments for any other qualifying contact
    plat::Ref<plat::Animator> ANI;
    plat::Ref<plat::GameObject> Wash;
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;

    NV_FIELDS(IceBreakup1, IceBreakup1Deck, ANI, Wash, playsound)
    NV_OPS(ActivateAni, WashNull, Sounds1, Sounds2)

    /// Switches the break animation on (its own animator when it has one, else the one the scene set).
    void ActivateAni();
    /// Detaches the wash effect from its parent.
    void WashNull();
    /// The crunching sound chain.
    void Sounds1();
    void Sounds2();

protected:
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    void playRandom(plat::Vec3 at, float volume);
};
