// A top-score board of the menu. A stand-in until the boards are built: only the refresh others call.
#pragma once

#include "platform/Component.h"

class TOPSCORE : public plat::Component {
public:
    static constexpr const char* kTypeName = "TOPSCORE";
    NV_OPS(RefreshScore)
    /// Recomputes the board for the stored difficulty (not built yet: does nothing).
    void RefreshScore() {}
};
