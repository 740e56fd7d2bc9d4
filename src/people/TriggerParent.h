// A people holder's trigger: a walker whose "MAN" collider touches it stops and rides with the holder.
#pragma once

#include "platform/Component.h"

class TriggerParent : public plat::Component {
public:
    static constexpr const char* kTypeName = "TriggerParent";

    plat::Ref<plat::Transform> PeopleHolder; ///< the object the walkers are parented to

    NV_FIELDS(PeopleHolder)

protected:
    void onTriggerEnter(const plat::Contact& contact) override;
};
