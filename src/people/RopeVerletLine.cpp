// The verlet rope: settle, freeze into the object's space, and come free again when pulled.
#include "people/RopeVerletLine.h"

#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Time.h"

#include <limits>

using namespace plat;

namespace {
// A segment shorter than this has no usable direction, and dividing by its length would spread
// infinities or NaN through the points.
constexpr float kNoLength = 8.f * std::numeric_limits<float>::denorm_min();
} // namespace

void RopeVerletLine::onCreate() {
    // Replaces whatever the field held. FreezeRope converts through followTransform and
    // EnableRopeSimulation converts back through transform(), so both must be the same space.
    followTransform = transform();
    if (!line) line = gameObject().getComponent<LineRenderer>();
    if (!line) line = &gameObject().addComponent<LineRenderer>();
    if (LineRenderer* l = line.get()) {
        // The points are simulated in world coordinates, so the line must read them that way until
        // FreezeRope converts them.
        l->useWorldSpace = true;
        l->startWidth = l->endWidth = lineWidth;
    }
    RebuildRope();
    callLater(&RopeVerletLine::StopCuluculation, 5.0);
}

void RopeVerletLine::onStart() {
    if (Transform* f = followTransform.get()) lastFollowPos_ = f->position();
}

void RopeVerletLine::RebuildRope() {
    if (points < 2) points = 2;
    // A rope of n points has n - 1 segments: the defaults, 5 points over length 4, give a rest
    // length of 1. The minimum of 2 points keeps the divisor above zero.
    segmentLength_ = totalLength / static_cast<float>(points - 1);
    positions_.assign(static_cast<std::size_t>(points), Vec3(0.f));
    prevPositions_.assign(static_cast<std::size_t>(points), Vec3(0.f));
    InitializePositions();
}

void RopeVerletLine::InitializePositions() {
    const Vec3 here = transform().position();
    // Without pins the rope hangs centred on the object: a length of 4 runs from 2 above it to 2
    // below.
    const Vec3 half = kUp * (totalLength * 0.5f);
    const Vec3 s = startPin() ? startPin()->position() : here + half;
    const Vec3 e = endPin() ? endPin()->position() : here - half;
    const std::size_t n = positions_.size();
    for (std::size_t i = 0; i < n; ++i) {
        positions_[i] = lerp(s, e, static_cast<float>(i) / static_cast<float>(n - 1));
        // Velocity is the difference between the two arrays, so equal positions start the rope at
        // rest.
        prevPositions_[i] = positions_[i];
    }
    UpdateLineRenderer();
}

void RopeVerletLine::onPhysicsStep() {
    if (ropeFrozen_) return;
    // Clearing simulateRope only requests the freeze, which happens here one step later. Setting
    // it again before that step leaves the rope in world space.
    if (!simulateRope) {
        FreezeRope();
        return;
    }
    // The rope moves nothing but its own points, so the pins stand where they are for the whole step.
    const Pins pins = readPins();
    // Points move freely first and the lengths are repaired afterwards, so the line is given the
    // corrected shape.
    simulateVerlet(time().fixedDeltaTime(), pins);
    satisfyConstraints(pins);
    UpdateLineRenderer();
}

RopeVerletLine::Pins RopeVerletLine::readPins() const {
    Pins p;
    if (const Transform* s = startPin()) p.hasStart = true, p.start = s->position();
    if (const Transform* e = endPin()) p.hasEnd = true, p.end = e->position();
    return p;
}

void RopeVerletLine::SimulateVerlet(float dt) { simulateVerlet(dt, readPins()); }

void RopeVerletLine::SatisfyConstraints() { satisfyConstraints(readPins()); }

void RopeVerletLine::simulateVerlet(float dt, const Pins& pins) {
    const std::size_t n = positions_.size();
    // Gravity enters as a displacement per step: -9.81 with a dt of 0.02 adds about -0.0039 in y.
    const Vec3 pull = gravity * (dt * dt);
    for (std::size_t i = 0; i < n; ++i) {
        const bool pinned = i == 0 ? pins.hasStart : (i + 1 == n ? pins.hasEnd : false);
        if (pinned) {
            // Writing both arrays leaves a pinned end no velocity, so it does not shoot off if its
            // pin disappears later.
            positions_[i] = prevPositions_[i] = i == 0 ? pins.start : pins.end;
            continue;
        }
        const Vec3 p = positions_[i];
        positions_[i] = p + (p - prevPositions_[i]) * (1.f - damping) + pull;
        prevPositions_[i] = p;
    }
}

void RopeVerletLine::pinEnds(const Pins& pins) {
    if (positions_.empty()) return;
    if (pins.hasStart) positions_.front() = pins.start;
    if (pins.hasEnd) positions_.back() = pins.end;
}

void RopeVerletLine::satisfyConstraints(const Pins& pins) {
    pinEnds(pins);
    const std::size_t n = positions_.size();
    if (n < 2) return;
    const bool startPinned = pins.hasStart;
    const bool endPinned = pins.hasEnd;
    // Correcting one segment disturbs its neighbours, so the passes repeat to spread the error
    // along the rope. Only positions_ changes, which makes each correction part of the next step's
    // velocity.
    for (int pass = 0; pass < constraintIterations; ++pass) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Vec3& a = positions_[i];
            Vec3& b = positions_[i + 1];
            const float len = glm::length(b - a);
            // approximately(len, 0) for a length: below eight of the smallest denormal (a NaN never is).
            if (len < kNoLength) continue;
            // Half the length error, along the segment. At length 1.4 and rest length 1 each point
            // moves 0.2 inwards; beside a pin the free point takes the whole 0.4. A short segment
            // gives a negative error and is pushed apart.
            const Vec3 c = (b - a) / len * (len - segmentLength_) * 0.5f;
            const bool firstPinned = i == 0 && startPinned;
            const bool secondPinned = i + 2 == n && endPinned;
            // Happens only with two points, both pinned: the pins win over the rest length.
            if (firstPinned && secondPinned) pinEnds(pins);
            else if (firstPinned) b -= 2.f * c;
            else if (secondPinned) a += 2.f * c;
            else a += c, b -= c;
        }
        pinEnds(pins);
    }
}

void RopeVerletLine::UpdateLineRenderer() {
    LineRenderer* l = line.get();
    if (!l) return;
    l->setPositions(positions_);
}

void RopeVerletLine::FreezeRope() {
    const Transform* f = followTransform.get();
    if (!f) f = &transform();
    // The points and the line's useWorldSpace flag must change together, or the rope would be
    // drawn in the wrong place.
    for (Vec3& p : positions_) p = f->inverseTransformPoint(p);
    if (LineRenderer* l = line.get()) l->useWorldSpace = false;
    UpdateLineRenderer();
    ropeFrozen_ = true;
    // A frozen rope has nothing to do each step; switching off spares the step call itself.
    setEnabled(false);
}

void RopeVerletLine::StopCuluculation() { simulateRope = false; }

void RopeVerletLine::EnableRopeSimulation() {
    simulateRope = true;
    // Set free before its settling time ran out, the rope is not frozen by that time's end: it simulates for good.
    cancelCalls(&RopeVerletLine::StopCuluculation);
    if (ropeFrozen_) {
        for (Vec3& p : positions_) p = transform().transformPoint(p);
        if (LineRenderer* l = line.get()) l->useWorldSpace = true;
        UpdateLineRenderer();
    }
    // prevPositions_ was not converted by the freeze. Without this copy, the first step would read
    // the distance travelled meanwhile as velocity and fling the rope.
    prevPositions_ = positions_;
    ropeFrozen_ = false;
    setEnabled(true);
}
