// Trail renderers: a ribbon left behind a moving object (rockets, debris), fading over its lifetime.
#pragma once

#include "platform/Renderable.h"

#include <vector>

namespace plat {

class TrailRenderer : public Renderable {
public:
    static constexpr const char* kTypeName = "TrailRenderer";

    float time = 5.f; ///< seconds a point lives
    float startWidth = 0.1f, endWidth = 0.f;
    Color startColor = Color::white, endColor{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.01f;
    /// Adds points while the object moves; switched off, the trail stops growing and fades.
    bool emitting = true;

    static void describe(ClassBuilder<TrailRenderer>& c);

    struct Point {
        Vec3 position;
        double born;
    };
    /// Live points, oldest first.
    const std::vector<Point>& points() const { return points_.list; }
    /// Removes every point.
    void clear() { points_.list.clear(); }
    /// Age fraction of a point (0 new, 1 about to vanish).
    float ageOf(const Point& p) const;
    /// Width and colour of a point of that age fraction (0 at the head).
    float widthAt(float age) const { return lerpUnclamped(startWidth, endWidth, clamp01(age)); }
    Color colorAt(float age) const { return lerp(startColor, endColor, age); }
    Bounds worldBounds() const override;

protected:
    void onEnable() override;
    void onFrame() override;

private:
    // A copy (a template instance) starts without a trail.
    struct Points {
        std::vector<Point> list;
        Points() = default;
        Points(const Points&) {}
        Points& operator=(const Points&) { return *this; }
    };
    Points points_;
};

} // namespace plat
