// The fade of a wake or spray object. Only the operation the sinking calls exists yet.
#pragma once

#include "platform/Component.h"

class FADEout : public plat::Component {
public:
    static constexpr const char* kTypeName = "FADEout";
    NV_OPS(StartFAD)
    /// Fades the object out (not built yet: does nothing).
    void StartFAD() {}
};
