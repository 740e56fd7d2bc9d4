// Line renderers: a strip of camera-facing segments through a list of points (ropes, cables, beams).
#pragma once

#include "platform/Curve.h"
#include "platform/Renderable.h"

#include <vector>

namespace plat {

class LineRenderer : public Renderable {
public:
    static constexpr const char* kTypeName = "LineRenderer";

    std::vector<Vec3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;
    /// Multiplies the width along the line (0 at the start, 1 at the end) when it has keys.
    Curve widthCurve;
    Color startColor = Color::white, endColor = Color::white;
    /// Points are world positions; otherwise they are in the object's own frame.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    static void describe(ClassBuilder<LineRenderer>& c);

    /// Number of points.
    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows (with points at the origin) or shrinks the point list; negative counts read 0.
    void setPositionCount(int n);
    /// Writes point i; an index out of range is logged and skipped.
    void setPosition(int i, Vec3 p);
    /// Point i, or the origin when out of range.
    Vec3 getPosition(int i) const;
    /// Replaces every point.
    void setPositions(std::vector<Vec3> p) { positions = std::move(p); }
    /// Point i in world space.
    Vec3 worldPosition(int i) const;
    /// Width and colour at fraction t (0 start, 1 end) of the line.
    float widthAt(float t) const;
    Color colorAt(float t) const;
    Bounds worldBounds() const override;
};

} // namespace plat
