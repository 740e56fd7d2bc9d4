// A pack-ice floe: pushed away when the liner's bow passes, drifting to a stop, turning partly toward the bow
// and easing its pitch back; a floe marked to sink the liner ends the run like an iceberg.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {
class Collider;
}

class CollisionReact : public plat::Component {
public:
    static constexpr const char* kTypeName = "CollisionReact";

    float pushForce = 5.f;         ///< units per second: the push away from the bow
    float rotateSpeed = 10.f;      ///< progress per second of the turn toward the bow
    float returnDelay = 5.f;       ///< game seconds after the hit before the pitch returns
    float returnSpeed = 2.f;       ///< rate of the pitch return
    plat::Vec3 originalEuler{0.f}; ///< degrees: the start rotation (only the pitch is used)
    bool returning = false;
    float returnTimer = 0.f;
    plat::Vec3 moveVelocity{0.f}; ///< units per second
    bool Once = false;
    plat::Ref<plat::Collider> myCollider;
    plat::Ref<plat::GameObject> PackIceEffect; ///< template copied at the hit
    float RotateAmount = 0.f;                  ///< progress at which the turn ends; 0: no turn
    bool SINKship = false;
    plat::Ref<plat::GameObject> SINKcontrol; ///< "Norvessa3", found at a sinking hit
    plat::Ref<plat::GameObject> UnderIce;    ///< template of the ice under the floe (optional)

    NV_FIELDS(pushForce, rotateSpeed, returnDelay, returnSpeed, originalEuler, returning, returnTimer, moveVelocity,
              Once, myCollider, PackIceEffect, RotateAmount, SINKship, SINKcontrol, UnderIce)
    NV_OPS(MissionOVER, ScoreScreen, GoToMenu, DisableS)

    void MissionOVER();
    void ScoreScreen();
    void GoToMenu();
    void DisableS() { setEnabled(false); }
    /// Turns the floe toward `targetRot` as the progress runs to RotateAmount.
    plat::Sequence RotateToTarget(plat::Quat targetRot);

protected:
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    void hitBy(const plat::Transform& bow);
    void sinkTheLiner();
};
