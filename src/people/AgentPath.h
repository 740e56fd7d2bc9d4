// A fixed path for simple crowd agents: a uniform Catmull-Rom curve through its points, sampled once into
// positions, directions and walked lengths. A path at the top level is fixed in the world; a path placed
// under a moving object (a deck) keeps its samples in that object's space and so rides along with it.
#pragma once

#include "platform/Component.h"

#include <vector>

class AgentPath : public plat::Component {
public:
    static constexpr const char* kTypeName = "AgentPath";

    std::vector<plat::Ref<plat::Transform>> waypoints;
    int resolution = 100;                ///< number of samples (at least 2 are taken)
    std::vector<plat::Vec3> positions;   ///< the samples, in the path's parent's space (the world at the top level)
    std::vector<plat::Vec3> directions;  ///< unit direction arriving at each sample (zero at the first), same space
    std::vector<float> cumulativeLength; ///< path length up to each sample, in the parent's units (world units)
    float totalLength = 0.f;

    NV_FIELDS(waypoints, resolution, positions, directions, cumulativeLength, totalLength)

    /// Samples the path from the points' current world positions (gone or unset points are skipped; with
    /// none left there are no samples).
    void Build();
    /// The sampled world position at a distance along the path (the last sample past the end).
    plat::Vec3 GetPosition(float distance) const;
    /// The world direction of the sampled step at a distance along the path.
    plat::Vec3 GetDirection(float distance) const;
    /// The curve at t in [0, 1] through the live points.
    plat::Vec3 GetSpline(float t) const;
    static plat::Vec3 CatmullRom(plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2, plat::Vec3 p3, float t);

    /// The sampled step a distance falls in (the sample count past the end). `hint` (kept by the caller, 0 at
    /// first) starts the scan at the step found last time when the distance has not fallen back before it, so
    /// an agent walking forward scans each sample once over its whole walk; any value gives the same result.
    std::size_t stepAt(float distance, std::size_t* hint = nullptr) const;
    /// GetPosition and GetDirection for a step found by stepAt.
    plat::Vec3 positionAtStep(float distance, std::size_t step) const;
    plat::Vec3 directionAtStep(std::size_t step) const;

private:
    mutable std::vector<plat::Vec3> points_; // live point positions while building
};
