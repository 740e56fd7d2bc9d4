// The ambient manager of a liner scene (clouds, birds, sea creatures, smoke registry).
// Only the operation the ship controller calls exists yet.
#pragma once

#include "platform/Component.h"

class ParticalLookAt : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParticalLookAt";
    NV_OPS(CheckCloudPos)
    /// Re-centres the clouds on the viewer (not built yet: does nothing).
    void CheckCloudPos() {}
};
