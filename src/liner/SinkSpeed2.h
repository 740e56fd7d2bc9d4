// A scene-placed scripted sink: either one dip down and back to rest, or a bobbing sequence that ends in a
// steady descent with a backward drift.
#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

class SinkSpeed2 : public plat::Component {
public:
    static constexpr const char* kTypeName = "SinkSpeed2";

    float Sinkspeed = 0.f;      ///< current downward speed
    float Adustmentspeed = 0.f; ///< backward drift value; the drift speed is this over 40
    bool onoff = false;         ///< the dip's rising phase
    bool onoff2 = false;        ///< the dip's falling phase
    bool MoveALL = false;       ///< the bobbing sequence instead of the single dip

    NV_FIELDS(Sinkspeed, Adustmentspeed, onoff, onoff2, MoveALL)

    /// The bobbing sequence: speeds and drifts held for set times, ending in the last values.
    plat::Sequence SinkBobbing();

protected:
    void onStart() override;
    void onPhysicsStep() override;
};
