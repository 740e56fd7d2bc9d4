// A lens flare's settings on a light or a glow point. A stand-in until the renderer draws flares: it keeps the
// values its owners write (the volcano's crater flare sets its intensity every physics step) and draws nothing.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

class LensFlare : public plat::Component {
public:
    static constexpr const char* kTypeName = "LensFlare";

    /// Brightness of the flare; at or below 0 it shows nothing.
    float intensity = 1.f;
    plat::Color color = plat::Color::white;

    NV_FIELDS(intensity, color)
};
