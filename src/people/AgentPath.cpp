// Sampling and walking a crowd agent's path.
#include "people/AgentPath.h"

#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

using namespace plat;

Vec3 AgentPath::CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

Vec3 AgentPath::GetSpline(float t) const {
    points_.clear();
    for (const auto& w : waypoints)
        if (Transform* p = w.get()) points_.push_back(p->position());
    const int n = static_cast<int>(points_.size());
    if (n == 0) return Vec3(0.f);
    const float scaled = static_cast<float>(n - 1) * t;
    const int k = static_cast<int>(std::floor(scaled));
    const float u = scaled - static_cast<float>(k);
    auto at = [&](int i) { return points_[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
    return CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), u);
}

void AgentPath::Build() {
    bool anyPoint = false;
    for (const auto& w : waypoints) anyPoint = anyPoint || static_cast<bool>(w);
    if (!anyPoint) {
        // Nothing to walk: no samples, and an agent on this path stands where it is.
        positions.clear(), directions.clear(), cumulativeLength.clear();
        totalLength = 0.f;
        return;
    }
    const int n = std::max(2, resolution);
    // Under a parent the samples are kept in its space, so that they go where it goes.
    const Transform* parent = transform().parent();
    const Mat4 toParent = parent ? parent->worldToLocal() : Mat4(1.f);
    positions.assign(static_cast<std::size_t>(n), Vec3(0.f));
    directions.assign(static_cast<std::size_t>(n), Vec3(0.f));
    cumulativeLength.assign(static_cast<std::size_t>(n), 0.f);
    for (int j = 0; j < n; ++j) {
        const auto i = static_cast<std::size_t>(j);
        positions[i] = GetSpline(static_cast<float>(j) / static_cast<float>(n - 1));
        if (parent) positions[i] = Vec3(toParent * Vec4(positions[i], 1.f));
        if (j == 0) continue;
        const Vec3 step = positions[i] - positions[i - 1];
        const float g = magnitude(step);
        cumulativeLength[i] = cumulativeLength[i - 1] + g;
        directions[i] = g > 1e-5f ? step / g : Vec3(0.f);
    }
    totalLength = cumulativeLength.back();
    points_.clear();
    points_.shrink_to_fit();
}

std::size_t AgentPath::stepAt(float d, std::size_t* hint) const {
    const std::size_t n = std::min(positions.size(), cumulativeLength.size());
    std::size_t i = 0;
    // Lengths never fall along the path, so every step before one whose start is short of `d` is passed too.
    if (hint && *hint < n && *hint + 1 < n && d > cumulativeLength[*hint]) i = *hint;
    for (; i + 1 < n; ++i)
        if (d <= cumulativeLength[i + 1]) {
            if (hint) *hint = i;
            return i;
        }
    return n; // past the end
}

Vec3 AgentPath::GetPosition(float d) const { return positionAtStep(d, stepAt(d)); }

Vec3 AgentPath::GetDirection(float d) const { return directionAtStep(stepAt(d)); }

Vec3 AgentPath::positionAtStep(float d, std::size_t i) const {
    if (positions.empty()) return transform().position();
    Vec3 p = positions.back();
    if (i + 1 < positions.size()) {
        const float l0 = cumulativeLength[i];
        const float l1 = cumulativeLength[i + 1];
        // lerp with f already in [0, 1], written out: an agent walks this every frame.
        const float f = l1 == l0 ? 0.f : std::clamp((d - l0) / (l1 - l0), 0.f, 1.f);
        p = positions[i] + (positions[i + 1] - positions[i]) * f;
    }
    const Transform* parent = transform().parent();
    return parent ? parent->transformPoint(p) : p;
}

Vec3 AgentPath::directionAtStep(std::size_t i) const {
    if (directions.empty()) return Vec3(0.f);
    const Vec3 dir = i + 1 >= directions.size() ? directions.back() : directions[i + 1];
    const Transform* parent = transform().parent();
    return parent ? parent->transformDirection(dir) : dir;
}
