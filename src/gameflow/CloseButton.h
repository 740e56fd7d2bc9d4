// A button that hides itself when pressed.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class CloseButton : public plat::Component {
public:
    static constexpr const char* kTypeName = "CloseButton";
    NV_OPS(CBN)
    /// Hides the button's own object.
    void CBN() { gameObject().setActive(false); }
};
