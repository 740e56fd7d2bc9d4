// The follow rig: keeps its holder between a safe and an approach distance from a target, lists with the
// liner's water-line detector, keeps above a height floor and climbs near avoidance points.
#pragma once

#include "platform/Component.h"

#include <vector>

class AvoidanceBehavior : public plat::Component {
public:
    static constexpr const char* kTypeName = "AvoidanceBehavior";

    plat::Ref<plat::GameObject> target;     ///< the object followed
    plat::Ref<plat::GameObject> MainHolder; ///< the object moved (this object or one above it)
    /// Below this distance from the target, in world units, the holder is pushed away.
    float safeDistance = 10.f;
    float maxSpeed = 25.f;                ///< push-away speed at zero distance, world units per second
    float approachDistance = 35.f;        ///< beyond this distance the holder is pulled closer, world units
    float distance = 0.f;                 ///< from this object to the target at the start of the step, world units
    plat::Ref<plat::Transform> T;         ///< this object's transform
    plat::Ref<plat::Transform> DetectorT; ///< the liner's water-line detector, when the scene has one
    std::vector<plat::Ref<plat::Transform>> AvoidancePoints; ///< points near which the holder climbs
    bool CathSettings = false;                               ///< the rig follows the rescue ship's detector

    NV_FIELDS(target, MainHolder, safeDistance, maxSpeed, approachDistance, distance, T, DetectorT, AvoidancePoints,
              CathSettings)

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void copyDetectorRoll(plat::Transform& self, const plat::Transform& detector);
    void climb(plat::Transform& self, plat::Transform& holder, float dt);
    void keepDistance(const plat::Transform& self, plat::Transform& holder, plat::Vec3 targetPosition, float dt);
};
