// A lens flare: screen-space sprites drawn over the picture where a world point appears, as bright as its
// owner says (the volcano's crater flare is set every physics step and faded out when the mountain hides it).
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

#include <vector>

namespace plat {
class Camera;
class Image;
} // namespace plat

class LensFlare : public plat::Component {
public:
    static constexpr const char* kTypeName = "LensFlare";

    /// Strength of the flare: 0 or less shows nothing, 1 or more shows the sprites at their own alpha.
    float intensity = 1.f;
    /// Tint multiplied into every sprite.
    plat::Color color = plat::Color::white;
    /// The flare's pieces: images on an overlay canvas, centred each frame on the flare's screen point.
    std::vector<plat::Ref<plat::Image>> sprites;
    /// The camera the flare is seen through; none: the scene's main camera.
    plat::Ref<plat::Camera> camera;

    NV_FIELDS(intensity, color, sprites, camera)

    /// The pieces' alpha share now, 0 to 1 (0 while the point is behind the camera).
    float shown() const { return shown_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    void place(plat::Vec2 referencePoint, float share);

    std::vector<plat::Color> base_; // each piece's own colour, taken at start
    float shown_ = 0.f;
};
