// The camera views and the time boost. Only the operation the sinking calls exists yet.
#pragma once

#include "platform/Component.h"

class ViewControls : public plat::Component {
public:
    static constexpr const char* kTypeName = "ViewControls";
    NV_OPS(GoToRotateCam, TOPdownView)
    /// Hands the player the free rotating camera (not built yet: does nothing).
    void GoToRotateCam() {}
    /// Moves the deck camera to its top position (not built yet: does nothing).
    void TOPdownView() {}
};
