// A lifeboat afloat or a swimmer in the sea: heads for the nearest marker of its tag with a wandering offset,
// eases its speed up (after an optional boost), keeps to the water's height and stops after a while. A boat
// also dresses and seats its passengers.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Mesh;
class SkinnedMeshRenderer;
} // namespace plat

class LifeBoatOnWater : public plat::Component {
public:
    static constexpr const char* kTypeName = "LifeBoatOnWater";

    float maxSpeed = 0.3f;                      ///< the speed the eased speed approaches (set to 0.3 at set-up)
    float accelerationTime = 4.f;               ///< time constant of the speed easing, seconds
    float turnSpeed = 2.f;                      ///< rate of the turn easing, per second (set to 0.1 at set-up)
    bool startSpeedBoost = false;               ///< start with the full boost
    float boostMultiplier = 2.f;                ///< speed factor at the start of a boost
    float boostSlowdownTime = 6.f;              ///< seconds over which the boost falls to 1
    plat::Vec3 modelForwardAxis{1.f, 0.f, 0.f}; ///< the model's own axis that points where it travels
    bool reverseForward = false;                ///< travel and face along the opposite axis
    float offsetRadius = 1.5f;                  ///< half-width of the wandering offset around the target, world units
    float offsetChangeTime = 2.f;               ///< seconds to the next offset change (drawn at set-up)
    float offsetSmooth = 1.5f;                  ///< easing rate of the offset, per second
    int RTag = 0;                               ///< a swimmer's draw of its target tag (0 keeps GOTOTAG)
    std::string GOTOTAG;                        ///< tag of the target markers
    float speedMultiplier = 0.01f;              ///< scales the speed into scene units (drawn at set-up)
    bool HalfSpeed = false;                     ///< a slower boat
    std::vector<plat::Ref<plat::GameObject>> Passengers; ///< the seated figures of a boat
    std::vector<std::shared_ptr<plat::Mesh>> skinMeshes; ///< body meshes for the seated figures
    bool Swimmer = false;                                ///< this is a swimmer, not a boat
    bool lockToWaterHeight = false;                      ///< not read: the height easing always runs
    float waterHeight = -0.0525f;                        ///< the height it eases to
    float heightLerpSpeed = 2.f;                         ///< easing rate of the height, per second
    float DisableTime = 0.f; ///< seconds after set-up at which it stops (190 boat, 90 swimmer)
    plat::Ref<plat::SkinnedMeshRenderer> targetRenderer; ///< the passenger renderer being dressed

    NV_FIELDS(maxSpeed, accelerationTime, turnSpeed, startSpeedBoost, boostMultiplier, boostSlowdownTime,
              modelForwardAxis, reverseForward, offsetRadius, offsetChangeTime, offsetSmooth, RTag, GOTOTAG,
              speedMultiplier, HalfSpeed, Passengers, skinMeshes, Swimmer, lockToWaterHeight, waterHeight,
              heightLerpSpeed, DisableTime, targetRenderer)
    NV_OPS(DisabeRDNow, DisabeScritpNow, PickNewOffset, LBoatpassengers)

    /// Makes the body on its own object kinematic (2 s after set-up).
    void DisabeRDNow();
    /// Switches this component off (at DisableTime).
    void DisabeScritpNow();
    /// Draws a new wanted offset around the target and the time to the next one.
    void PickNewOffset();
    /// Dresses and seats the boat's figures.
    void LBoatpassengers();

    /// The marker it heads for (empty when none was found).
    plat::Transform* target() const { return target_.get(); }
    float currentSpeed() const { return currentSpeed_; }
    float currentBoost() const { return currentBoost_; }
    plat::Vec3 currentOffset() const { return currentOffset_; }
    plat::Vec3 targetOffset() const { return targetOffset_; }
    float offsetTimer() const { return offsetTimer_; }

    /// The rotation it turns toward when heading along `look`: face `look` with world up, with the model's
    /// forward axis brought onto world forward first and `extra` applied before that.
    static plat::Quat headingRotation(plat::Vec3 look, plat::Vec3 modelForward, plat::Quat extra);

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void findTarget();
    void stepSpeed(float dt);
    void stepOffset(float dt);
    void stepBoost(float dt);
    plat::Vec3 lookDirection() const;
    void stepMotion(float dt);

    float currentBoost_ = 1.f;
    float boostTimer_ = 0.f;
    float currentSpeed_ = 0.f;
    plat::Ref<plat::Transform> target_;
    plat::Vec3 currentOffset_{0.f};
    plat::Vec3 targetOffset_{0.f};
    float offsetTimer_ = 0.f;
    plat::Quat xOffset_ = plat::identityQuat();
};
