// The render-scale button: each press steps the render scale through four levels, shows the level's icon
// and stores the level.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

namespace plat {
class Image;
class Sprite;
class Text;
} // namespace plat

class QualitySet : public plat::Component {
public:
    static constexpr const char* kTypeName = "QualitySet";

    float NumberLevel = 0.f; ///< the current level, 1 to 4
    float Test = 0.f;        ///< scene data only
    float renderScale = 1.f; ///< scene data only
    plat::Ref<plat::Image> QualityButtton;
    std::shared_ptr<plat::Sprite> sprite1;
    std::shared_ptr<plat::Sprite> sprite2;
    std::shared_ptr<plat::Sprite> sprite3;
    std::shared_ptr<plat::Sprite> sprite4;
    plat::Ref<plat::Text> deviceText; ///< scene data only
    std::string VRType;               ///< scene data only

    NV_FIELDS(NumberLevel, Test, renderScale, QualityButtton, sprite1, sprite2, sprite3, sprite4, deviceText, VRType)
    NV_OPS(UpdateRenderScale, UpdateRenderScaleAtStart)

    /// One press: the next level (after 4 comes 1).
    void UpdateRenderScale();
    /// Back to level 1 (the stored level is not read back).
    void UpdateRenderScaleAtStart();

private:
    void apply(int level, float scale, const std::shared_ptr<plat::Sprite>& icon);
};
