// The link on a passenger's "MAN" collider: finds the walker it belongs to, its armature and its bag, and
// hands the walker (and later the bag) to a people holder.
#pragma once

#include "platform/Component.h"

class MANcontrol : public plat::Component {
public:
    static constexpr const char* kTypeName = "MANcontrol";

    plat::Ref<plat::Transform> MainMAN;         ///< the walker's root
    plat::Ref<plat::Transform> MAINmanArmature; ///< the nearest "Armature" at or above this collider
    plat::Ref<plat::Transform> ship;            ///< the holder the walker and its bag are parented to
    bool hasbag = false;
    plat::Ref<plat::GameObject> Bag;

    NV_FIELDS(MainMAN, MAINmanArmature, ship, hasbag, Bag)
    NV_OPS(ParentTOship, DropBag)

    /// Ends the walk where it is and parents the walker to `ship` (warns when `ship` is unset).
    void ParentTOship();
    /// Parents the bag to `ship` and lets it fall.
    void DropBag();

protected:
    void onStart() override;
};
