// The fade of a wake or spray object. Only the operation the sinking calls exists yet.
#pragma once

#include "platform/Component.h"

class FADEout : public plat::Component {
public:
    static constexpr const char* kTypeName = "FADEout";
    static void describe(plat::ClassBuilder<FADEout>& c) { c.op("StartFAD", &FADEout::StartFAD); }

    /// Fades the object out (not built yet: does nothing).
    void StartFAD() {}
};
