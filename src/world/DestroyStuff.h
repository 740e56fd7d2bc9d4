// A trigger that strips the collider from whatever enters it (the object itself stays), so that falling
// wreckage passes through what lies below.
#pragma once

#include "platform/Component.h"

class DestroyStuff : public plat::Component {
public:
    static constexpr const char* kTypeName = "DestroyStuff";

protected:
    void onTriggerEnter(const plat::Contact& contact) override;
};
