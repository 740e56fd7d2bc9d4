// User-interface texts, with the rich-text tags <color=...>, <size=...>, <b> and <i>.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

#include <string>

namespace plat {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
public:
    static constexpr const char* kTypeName = "Text";

    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1.f};
    /// Pixels of the reference screen.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Reads the tags; off, they show as written.
    bool richText = true;
    /// Breaks lines at the rectangle's width.
    bool wrap = true;
    float lineSpacing = 1.f;
    bool raycastTarget = true;

    static void describe(ClassBuilder<Text>& c);

    void setText(std::string t) { text = std::move(t); }
};

} // namespace plat
