// The follow rig.
#include "liner/AvoidanceBehavior.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

#include <algorithm>
#include <limits>

using namespace plat;

namespace {

/// Distances a liner scene uses once its detector is found, world units.
constexpr float kLinerApproach = 8.f;
constexpr float kLinerSafe = 0.05f;
/// The height floor reaches its full 3 units at 100 units from the detector.
constexpr float kFloorHeight = 3.f;
constexpr float kFloorRange = 100.f;
/// Near an avoidance point the holder climbs: within 0.43 units, at 0.5 units per second at the point.
constexpr float kPointReach = 0.43f;

} // namespace

// The detector's name depends on CathSettings. When it is found, the two liner constants replace
// whatever approachDistance and safeDistance held; otherwise both keep their configured values.
void AvoidanceBehavior::onStart() {
    T = &transform();
    GameObject* detector = find(CathSettings ? "CATH.DETECTOR" : "NORVESSA.DETECTOR");
    if (!detector) return;
    DetectorT = &detector->transform();
    approachDistance = kLinerApproach;
    safeDistance = kLinerSafe;
}

void AvoidanceBehavior::onPhysicsStep() {
    Transform* self = T.get();
    GameObject* followed = target.get();
    // Nothing to follow (or no own transform yet): the step is skipped.
    if (!self || !followed) return;
    const Vec3 targetPosition = followed->transform().position();
    // Measured before climb() moves the holder. keepDistance() compares this value with its limits
    // but takes its direction from the position after the climb.
    distance = plat::distance(self->position(), targetPosition);
    GameObject* holderObject = MainHolder.get();
    if (!holderObject) return;
    Transform& holder = holderObject->transform();
    const float dt = time().deltaTime();
    if (const Transform* detector = DetectorT.get()) copyDetectorRoll(*self, *detector);
    climb(*self, holder, dt);
    keepDistance(*self, holder, targetPosition, dt);
}

void AvoidanceBehavior::copyDetectorRoll(Transform& self, const Transform& detector) {
    const Vec3 own = self.eulerAngles();
    // Only the roll is copied; pitch and yaw stay this object's own.
    self.setEulerAngles({own.x, own.y, detector.eulerAngles().z});
}

void AvoidanceBehavior::climb(Transform& self, Transform& holder, float dt) {
    // Read before the avoidance climb below, so the floor correction works from the height at the
    // start of climb().
    const float y = self.position().y;
    const Transform* detector = DetectorT.get();
    const float dD = detector ? plat::distance(self.position(), detector->position()) : 0.f;
    // At 50 units from the detector the floor is 50 / 100 * 3 = 1.5; from 100 units on it stays at
    // 3, and without a detector it is 0.
    const float floor = detector ? std::min(dD / kFloorRange, 1.f) * kFloorHeight : 0.f;

    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& p : AvoidancePoints)
        if (const Transform* point = p.get())
            nearest = std::min(nearest, plat::distance(self.position(), point->position()));
    // The climb slows from 0.5 units per second at the point to 0.5 - 0.4 * 0.43 / 0.8 = 0.285 at
    // the edge of the reach. With no points, nearest stays infinite and this step is skipped.
    if (nearest < kPointReach) holder.translate(kUp * ((0.5f - 0.4f * clamp01(nearest / 0.8f)) * dt), Space::World);

    if (y < floor) {
        // The lift is proportional to the missing height and stiffer close to the detector: the
        // factor is 55 at 0 units, 28 at 10 and 1 from 20 on.
        const float climbSpeed = detector ? 55.f - 54.f * clamp01(dD / 20.f) : 55.f;
        holder.translate(kUp * ((floor - y) * climbSpeed * dt), Space::World);
    }
}

void AvoidanceBehavior::keepDistance(const Transform& self, Transform& holder, Vec3 targetPosition, float dt) {
    const Vec3 position = self.position();
    // A distance is never negative, so in this branch safeDistance is above 0 and the division
    // cannot be by zero. With a limit of 10 and maxSpeed 25, a distance of 4 pushes at 25 * 0.6 =
    // 15 units per second.
    if (distance < safeDistance) {
        const Vec3 away = normalizedOrZero(position - targetPosition);
        holder.translate(away * (maxSpeed * (1.f - distance / safeDistance) * dt), Space::World);
    } else if (distance > approachDistance) {
        const Vec3 toward = normalizedOrZero(targetPosition - position);
        // The pull grows with the excess: 10 units beyond approachDistance give 3 units per
        // second. Between the two limits the holder is left where it is.
        holder.translate(toward * ((distance - approachDistance) * 0.3f * dt), Space::World);
    }
}
