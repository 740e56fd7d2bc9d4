// Placement of a user-interface object inside its parent's rectangle, in pixels of the reference screen.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace plat {

/// A rectangle with the origin at the bottom left and y up.
struct UiRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

/// Anchors are fractions of the parent's rectangle; the pivot is a fraction of this one. With both anchors
/// equal the size is `sizeDelta`; with anchors apart the rectangle stretches and `sizeDelta` adds to it.
/// `anchoredPosition` moves the pivot away from the anchors' point. A UI object without one fills its parent.
class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f};
    Vec2 sizeDelta{100.f, 100.f};

    static void describe(ClassBuilder<RectTransform>& c) {
        c.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }

    /// This rectangle inside `parent` (both in the same units).
    UiRect rectIn(const UiRect& parent) const;
};

} // namespace plat
