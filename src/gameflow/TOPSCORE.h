// A top-score board of the menu. A stand-in until the boards are built: only the refresh others call.
#pragma once

#include "platform/Component.h"

class TOPSCORE : public plat::Component {
public:
    static constexpr const char* kTypeName = "TOPSCORE";
    static void describe(plat::ClassBuilder<TOPSCORE>& c) { c.op("RefreshScore", &TOPSCORE::RefreshScore); }

    /// Recomputes the board for the stored difficulty (not built yet: does nothing).
    void RefreshScore() {}
};
