// A rope or cable drawn as a line through a few verlet points: it settles under gravity, then freezes into
// its own object's space so that it rides with the ship for nothing, until something pulls on it again.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class LineRenderer;
}

class RopeVerletLine : public plat::Component {
public:
    static constexpr const char* kTypeName = "RopeVerletLine";

    plat::Ref<plat::Transform> start;           ///< the first point is pinned here (free end when unset)
    plat::Ref<plat::Transform> end;             ///< the last point is pinned here (free end when unset)
    int points = 5;                             ///< number of points (at least 2)
    float totalLength = 4.f;                    ///< rest length of the whole rope, world units
    int constraintIterations = 20;              ///< length passes per physics step
    plat::Vec3 gravity{0.f, -9.81f, 0.f};       ///< acceleration of the free points, world units per s²
    float damping = 0.01f;                      ///< share of the verlet velocity lost per step
    plat::Ref<plat::LineRenderer> line;         ///< what it draws through
    float lineWidth = 0.05f;                    ///< start and end width of the line, world units
    bool simulateRope = true;                   ///< the simulation runs while set
    plat::Ref<plat::Transform> followTransform; ///< its own transform: the space the rope freezes into

    NV_FIELDS(start, end, points, totalLength, constraintIterations, gravity, damping, line, lineWidth, simulateRope,
              followTransform)
    NV_OPS(EnableRopeSimulation, StopCuluculation, RebuildRope)

    /// Sets the rope free again: frozen points go back to world space and every velocity is cleared.
    void EnableRopeSimulation();
    /// Ends the settling; the rope freezes at its next physics step.
    void StopCuluculation();
    /// Lays the points out afresh between the ends (without a new settling timer).
    void RebuildRope();

    /// Whether the points are held in the object's own space.
    bool frozen() const { return ropeFrozen_; }
    /// Point i as stored (world space, or the object's space while frozen).
    const std::vector<plat::Vec3>& pointPositions() const { return positions_; }

    /// One verlet move of the free points by `dt` seconds.
    void SimulateVerlet(float dt);
    /// Pins the ends and pulls every segment back to its rest length.
    void SatisfyConstraints();

protected:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    void InitializePositions();
    void UpdateLineRenderer();
    void FreezeRope();
    /// Where the pinned ends are this step (each only when its transform is set and alive).
    struct Pins {
        bool hasStart = false, hasEnd = false;
        plat::Vec3 start{0.f}, end{0.f};
    };
    Pins readPins() const;
    void simulateVerlet(float dt, const Pins& pins);
    void satisfyConstraints(const Pins& pins);
    void pinEnds(const Pins& pins);
    /// A pinned end's position, or nothing when its transform is unset or destroyed.
    const plat::Transform* startPin() const { return start.get(); }
    const plat::Transform* endPin() const { return end.get(); }

    std::vector<plat::Vec3> positions_;
    std::vector<plat::Vec3> prevPositions_;
    float segmentLength_ = 0.f;
    plat::Vec3 lastFollowPos_{0.f};
    bool ropeFrozen_ = false;
};
