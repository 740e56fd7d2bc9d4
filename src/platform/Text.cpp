// User-interface texts.
#include "platform/Text.h"

namespace plat {

// Registers the fields of a text component by name. The alignment names stand in the order of the
// TextAnchor values, so a change to one list needs the same change in the other.
void Text::describe(ClassBuilder<Text>& c) {
    c.field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .enumField("alignment", &Text::alignment,
                   {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                    "LowerCenter", "LowerRight"})
        .field("richText", &Text::richText)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("raycastTarget", &Text::raycastTarget);
}

} // namespace plat
