// The lowered part of a lifeboat: once the davits have swung out it goes down the hull beside the sinking
// liner, swaying a little, until the water-line detector releases it as a floating boat.
#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

namespace plat {
class Rigidbody;
} // namespace plat

class SpawnLifeBoat : public plat::Component {
public:
    static constexpr const char* kTypeName = "SpawnLifeBoat";

    std::string oceanTag = "OceanSurface";
    plat::Ref<plat::Rigidbody> parentRb;       ///< the liner's body "NORVESSA.MAIN.CONTROL"
    plat::Ref<plat::GameObject> Rope1, Rope2;  ///< the rope lines, each with a RopeControl switched off
    plat::Ref<plat::Transform> LifeBoatDeploy; ///< the floating boat, hidden until the release
    std::vector<plat::Ref<plat::GameObject>> Passengers;
    bool flip = false; ///< mirror the floating boat at the release
    bool Deploy = false;
    float lowerSpeed = 0.5f;                   ///< descent along the liner's up axis, world units per second
    bool lower = false;                        ///< lowering each frame
    float swayAmount = 0.05f;                  ///< sideways sway amplitude, world units
    float swaySpeed = 1.2f;                    ///< radians per second
    float maxTilt = 3.f;                       ///< degrees
    float tiltSpeed = 2.f;                     ///< fraction of the remaining turn per second
    plat::Ref<plat::Transform> levelReference; ///< the liner body's transform
    float tiltOffset = 0.f;                    ///< degrees
    float forwardSpeed = 0.5f;                 ///< creep along world z, world units per second
    float forwardOffset = 0.f;                 ///< world units
    plat::Ref<plat::GameObject> Passangers;    ///< the seated figures that ride the floating boat
    plat::Ref<plat::Transform> LifeBoatBob;    ///< the part of the floating boat the figures sit on
    bool rotate180 = false;                    ///< turn the boat's heading round while it is lowered

    NV_FIELDS(oceanTag, parentRb, Rope1, Rope2, LifeBoatDeploy, Passengers, flip, Deploy, lowerSpeed, lower, swayAmount,
              swaySpeed, maxTilt, tiltSpeed, levelReference, tiltOffset, forwardSpeed, forwardOffset, Passangers,
              LifeBoatBob, rotate180)
    NV_OPS(ActivateChildren)

    /// Releases the boat: ropes run out, the floating boat takes over with the liner's velocity, this part hides.
    void ActivateChildren();

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

private:
    void releaseRope(const plat::Ref<plat::GameObject>& rope);
    plat::Quat rotationOffset_{1.f, 0.f, 0.f, 0.f};
    plat::Vec3 positionOffset_{0.f};
};
