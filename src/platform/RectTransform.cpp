// Anchored rectangles of the user interface.
#include "platform/RectTransform.h"

namespace plat {

// The pivot decides how sizeDelta spreads: in a parent at x 0, width 200, anchors 0 to 1, pivot
// 0.5 and sizeDelta -20 give x 10, width 180.
UiRect RectTransform::rectIn(const UiRect& parent) const {
    Vec2 pmin = parent.min(), psize{parent.width, parent.height};
    Vec2 aMin = pmin + psize * anchorMin, aMax = pmin + psize * anchorMax;
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Vec2 lo = pivotPoint - size * pivot;
    return {lo.x, lo.y, size.x, size.y};
}

} // namespace plat
