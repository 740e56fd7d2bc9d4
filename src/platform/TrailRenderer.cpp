// Trail points: added as the object moves, dropped once older than the trail's time.
#include "platform/TrailRenderer.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace plat {

// Records where the object has been as a list of timed points. Each onFrame first drops expired
// points, then appends a point or refreshes the newest one, which keeps the list oldest first;
// ageOf turns a birth time into the fraction that widthAt and colorAt take.
void TrailRenderer::describe(ClassBuilder<TrailRenderer>& c) {
    c.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting);
    describeCommon(c);
}

float TrailRenderer::ageOf(const Point& p) const {
    if (time <= 0.f) return 1.f;
    // With time 5, a point born at 10 has age 0.4 at 12.
    return clamp01(static_cast<float>((this->Component::time().time() - p.born) / time));
}

// Old points would otherwise be joined to wherever the object is enabled next.
void TrailRenderer::onEnable() { points_.list.clear(); }

void TrailRenderer::onFrame() {
    double now = Component::time().time();
    auto& list = points_.list;
    std::erase_if(list, [&](const Point& p) { return now - p.born >= time; });
    if (!emitting) return;
    Vec3 here = transform().position();
    // Distance is measured from the last stored point, so slow movement adds up: at 0.004 a frame
    // and a minimum of 0.01, the third frame adds one.
    if (list.empty() || distance(list.back().position, here) >= minVertexDistance) list.push_back({here, now});
    else list.back().born = now; // the head stays young while the object rests
}

Bounds TrailRenderer::worldBounds() const {
    if (points_.list.empty()) return Renderable::worldBounds();
    Bounds b{points_.list[0].position, points_.list[0].position};
    for (const Point& p : points_.list) b.min = glm::min(b.min, p.position), b.max = glm::max(b.max, p.position);
    return b;
}

} // namespace plat
