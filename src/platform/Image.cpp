// User-interface images.
#include "platform/Image.h"

#include "platform/Math.h"
#include "platform/SpriteRenderer.h"

namespace plat {

// Registers the image's fields by name for reflection. Each list of enum names follows the order
// of its enumerators, so a new enumerator needs its name at the same place.
void Image::describe(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .enumField("type", &Image::type, {"Simple", "Filled"})
        .enumField("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"})
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("raycastTarget", &Image::raycastTarget);
}

// The field is public, so only writes made through here are clamped: 1.3 is stored as 1.
void Image::setFillAmount(float f) { fillAmount = clamp01(f); }

} // namespace plat
