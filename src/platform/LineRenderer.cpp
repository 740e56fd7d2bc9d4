// Line renderer points, widths and colours.
#include "platform/LineRenderer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace plat {

// Keeps a line's points in one list and answers questions about the line from it. Single points
// are read and written through range checks, worldPosition brings them into world space when they
// are local, and worldBounds builds on that. Width and colour are computed from the end values for
// a fraction along the line.
void LineRenderer::describe(ClassBuilder<LineRenderer>& c) {
    c.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("widthCurve", &LineRenderer::widthCurve)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop);
    describeCommon(c);
}

// The count is clamped before the cast, since a negative int would become a huge size. Points that
// remain keep their values.
void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n)), Vec3(0.f)); }

void LineRenderer::setPosition(int i, Vec3 p) {
    if (i < 0 || i >= positionCount()) {
        log().error("LineRenderer on '" + gameObject().name() + "': point " + std::to_string(i) + " is out of range (" +
                    std::to_string(positionCount()) + " points)");
        return;
    }
    positions[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions[static_cast<std::size_t>(i)] : Vec3(0.f);
}

Vec3 LineRenderer::worldPosition(int i) const {
    Vec3 p = getPosition(i);
    // In local mode an index out of range gives the object's transformed origin, not the world's.
    return useWorldSpace ? p : transform().transformPoint(p);
}

float LineRenderer::widthAt(float t) const {
    float w = lerpUnclamped(startWidth, endWidth, clamp01(t));
    // With widths 0.2 to 0.4 and a curve value of 0.5 at t = 0.5, the result is 0.3 * 0.5 = 0.15.
    return widthCurve.keys.empty() ? w : w * widthCurve.evaluate(clamp01(t));
}

Color LineRenderer::colorAt(float t) const { return lerp(startColor, endColor, t); }

Bounds LineRenderer::worldBounds() const {
    if (positions.empty()) return Renderable::worldBounds();
    // Starts from the first point, as a zero box would wrongly take in the world origin. A closing
    // loop segment needs no extra step, because it runs between two points already inside.
    Bounds b{worldPosition(0), worldPosition(0)};
    for (int i = 1; i < positionCount(); ++i) {
        Vec3 p = worldPosition(i);
        b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    }
    return b;
}

} // namespace plat
