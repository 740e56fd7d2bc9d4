// A bilge pump with its water jet and sound. Only the operations other components call exist yet.
#pragma once

#include "platform/Component.h"

class WaterPump : public plat::Component {
public:
    static constexpr const char* kTypeName = "WaterPump";
    NV_OPS(StartPump, StopPump)
    /// Starts the jet and the pump sound (not built yet: does nothing).
    void StartPump() {}
    /// Ramps the jet down and marks the pump as failed (not built yet: does nothing).
    void StopPump() {}
};
