// A rock that breaks into a lava splat a moment after it lands on the mountain, or sinks away in the sea.
#pragma once

#include "platform/Component.h"

#include <vector>

class SecondSplit : public plat::Component {
public:
    static constexpr const char* kTypeName = "SecondSplit";

    /// The rock may still break (a template sets it; cleared at its first use).
    bool Sbreak = false;
    /// What the rock breaks into.
    std::vector<plat::Ref<plat::GameObject>> LavaSplat;

    NV_FIELDS(Sbreak, LavaSplat)
    NV_OPS(waitbreak)

    /// The rock becomes a splat that flies on with the rock's velocity.
    void waitbreak();

protected:
    void onCollisionEnter(const plat::Contact& contact) override;
};
