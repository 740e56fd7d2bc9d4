// A hull trigger that the rising sea fires once: it arms its deck ragdoll trigger, wakes the box colliders of
// the people near it and swaps two object lists.
#pragma once

#include "platform/Component.h"

#include <vector>

class RagdollStarter : public plat::Component {
public:
    static constexpr const char* kTypeName = "RagdollStarter";
    using ObjectList = std::vector<plat::Ref<plat::GameObject>>;

    bool Once = true;                           ///< the sea fires it once
    plat::Ref<plat::GameObject> ragdolltrigger; ///< the ragdoll trigger it arms (optional)
    float EnableMANcollidersDis = 0.f;          ///< radius, world units, within which people's boxes come on
    ObjectList DestroyList;                     ///< hidden at the sea contact
    ObjectList EnableList;                      ///< off until the sea contact
    bool JustColliders = false;                 ///< EnableList switches only each entry's collider
    bool DoDestroy = false;                     ///< keep the starter after it fired (else it goes 0.15 s later)

    NV_FIELDS(Once, ragdolltrigger, EnableMANcollidersDis, DestroyList, EnableList, JustColliders, DoDestroy)

protected:
    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(const plat::Contact& c) override;

private:
    void switchEnableList(bool on);
    void wakeNearbyPeople();
};
