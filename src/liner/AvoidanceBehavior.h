// The follow rig that keeps a viewer between a safe and an approach distance from its target. Only the field
// the volcano's blast writes exists yet; the rig does not move (not built yet).
#pragma once

#include "platform/Component.h"

class AvoidanceBehavior : public plat::Component {
public:
    static constexpr const char* kTypeName = "AvoidanceBehavior";

    /// Below this distance from the target, in world units, the holder is pushed away.
    float safeDistance = 10.f;

    NV_FIELDS(safeDistance)
};
