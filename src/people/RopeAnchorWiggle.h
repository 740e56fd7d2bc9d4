// A cable's anchor that wiggles and snaps. A stand-in until the ropes are built: what the funnels set and call.
#pragma once

#include "platform/Component.h"

class RopeAnchorWiggle : public plat::Component {
public:
    static constexpr const char* kTypeName = "RopeAnchorWiggle";

    float SnapDelay = 0.f; ///< upper bound of the random wait before the flight, seconds
    bool NoBreak = false;  ///< the cable holds 1 to 4 s longer
    int wiggleStarts = 0;  ///< how often the snap was asked for (until the ropes are built)
    int oceanStarts = 0;   ///< how often the water reached the cable (until the ropes are built)

    NV_FIELDS(SnapDelay, NoBreak)
    NV_OPS(StartWiggleMove, OceanWiggleMove)
    /// Starts the snap of the cable (not built yet: only counts).
    void StartWiggleMove() { ++wiggleStarts; }
    /// The water reached the cable: strain, then the snap (not built yet: only counts).
    void OceanWiggleMove() { ++oceanStarts; }
};
