// User-interface images: a sprite tinted by a colour, optionally filled only in part (gauges, indicators).
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/SpriteRenderer.h"

#include <memory>

namespace plat {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    static constexpr const char* kTypeName = "Image";

    std::shared_ptr<Sprite> sprite; ///< nullptr: a plain rectangle of `color`
    Color color = Color::white;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Part shown when filled, 0 to 1 (values outside are read clamped).
    float fillAmount = 1.f;
    /// Where the fill starts: 0 left or bottom (radial: bottom), 1 right or top.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// Takes touches (and so shields what lies under it).
    bool raycastTarget = true;

    static void describe(ClassBuilder<Image>& c);

    /// Sets the fill amount clamped to [0, 1].
    void setFillAmount(float f);
};

} // namespace plat
