// Sinking debris: it leaves its parent, loses its tag half a second later, and a few seconds after that
// slows in the water, drops its collider and is removed.
#pragma once

#include "platform/Component.h"

class SinkObj : public plat::Component {
public:
    static constexpr const char* kTypeName = "SinkObj";

    NV_OPS(TagChange, DestroySink)

    /// Clears the tag and schedules the removal 4, 5 or 6 s later.
    void TagChange();
    /// Heavy drag, no collider, removed 3 s later.
    void DestroySink();

protected:
    void onStart() override;
};
