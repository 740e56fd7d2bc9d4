// The free-fly rig: a power value that buttons raise and that decays each physics step drifts the rig along
// the camera's view, or, in free-fly mode, pushes its physics body up and forward.
#pragma once

#include "platform/Component.h"

namespace plat {
class Animator;
class Rigidbody;
} // namespace plat

class MovementControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "MovementControl";

    float powermin = 5.f;                   ///< lowest start power
    float powermax = 5.f;                   ///< highest start power
    float power = 0.f;                      ///< thrust value; decays each step
    float speed = 0.f;                      ///< force factor, added to the two below
    float EXspeed1 = 0.f;                   ///< force factor from the scene
    float EXspeed2 = 0.f;                   ///< force factor while the boost is held
    bool Speedup = false;                   ///< the boost is held
    plat::Ref<plat::Rigidbody> Rig;         ///< the body that receives the free-fly force
    plat::Ref<plat::Transform> CamTrans;    ///< the viewer's camera
    bool FreeFly = false;                   ///< free-fly mode is on
    plat::Ref<plat::GameObject> Glow;       ///< hint shown when free-fly mode starts
    plat::Ref<plat::GameObject> GreenArrow; ///< hint shown for 12 s when free-fly mode starts
    plat::Ref<plat::Animator> CanvasObj;    ///< plays "SitPos" when free-fly mode starts
    plat::Ref<plat::Transform> T;           ///< this object's transform

    NV_FIELDS(powermin, powermax, power, speed, EXspeed1, EXspeed2, Speedup, Rig, CamTrans, FreeFly, Glow, GreenArrow,
              CanvasObj, T)
    NV_OPS(FreeFlyMode, Addforce, AddSpeed, AddSpeed2, SpeedDown, DisableArrows)

    /// Toggles free-fly mode.
    void FreeFlyMode();
    /// Raises the power by 0.4.
    void Addforce();
    /// Holds the boost.
    void AddSpeed();
    void AddSpeed2();
    /// Releases the boost.
    void SpeedDown();
    /// Hides the green arrow hint.
    void DisableArrows();

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void decay(plat::Transform& self, float dt);
    void drift(plat::Transform& self, const plat::Transform* camera, float dt);
    void fly(plat::Transform& self, const plat::Transform* camera, float dt);
};
