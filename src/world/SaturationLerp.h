// Eases the colour grading of the scene's post-processing volume in over the first seconds of four scenes:
// the picture starts washed out and warms to its look.
#pragma once

#include "platform/Component.h"

namespace plat {
struct ColorAdjustments;
class Volume;
} // namespace plat

class SaturationLerp : public plat::Component {
public:
    static constexpr const char* kTypeName = "SaturationLerp";

    plat::Ref<plat::Volume> volume; ///< the volume whose colour adjustments are graded

    NV_FIELDS(volume)

    /// Steps the saturation from `start` to `end` over `duration` seconds, once a frame, then switches off.
    plat::Sequence LerpSaturation(float start, float end, float duration);

protected:
    void onStart() override;

private:
    plat::ColorAdjustments* colorAdjustments = nullptr;
};
