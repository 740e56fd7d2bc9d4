// Blob shadows under the walking passengers at night. Only the flag the port lights write exists yet.
#pragma once

#include "platform/Component.h"

class DynamicShaddow : public plat::Component {
public:
    static constexpr const char* kTypeName = "DynamicShaddow";

    bool shadowsEnabled = true; ///< shadows are shown (written by the port lights)

    NV_FIELDS(shadowsEnabled)
};
