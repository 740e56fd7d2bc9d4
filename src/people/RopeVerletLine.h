// A rope drawn through a line renderer. A stand-in until the ropes are built: what the lifeboats set and call.
#pragma once

#include "platform/Component.h"

namespace plat {
class LineRenderer;
} // namespace plat

class RopeVerletLine : public plat::Component {
public:
    static constexpr const char* kTypeName = "RopeVerletLine";

    plat::Ref<plat::Transform> start, end; ///< what the first and last points are pinned to
    int points = 5;
    float totalLength = 4.f; ///< rest length, world units
    int constraintIterations = 20;
    plat::Vec3 gravity{0.f, -9.81f, 0.f};
    float damping = 0.01f;
    plat::Ref<plat::LineRenderer> line;
    float lineWidth = 0.05f;
    bool simulateRope = true;
    int releases = 0; ///< how often the rope was set free (until the ropes are built)

    NV_FIELDS(start, end, points, totalLength, constraintIterations, gravity, damping, line, lineWidth, simulateRope)
    NV_OPS(EnableRopeSimulation)
    /// Sets the rope free (not built yet: only counts).
    void EnableRopeSimulation() {
        ++releases;
        simulateRope = true;
    }
};
