// Lets a held body go: it leaves its parent and falls freely (bound by the scene to a button or event).
#pragma once

#include "platform/Component.h"

class CustomGrab : public plat::Component {
public:
    static constexpr const char* kTypeName = "CustomGrab";

    NV_OPS(NoParent)

    /// Detaches its object and lets its body fall under gravity.
    void NoParent();
};
