// The first push of a body thrown by a blast: a short upward shove with a random sideways lean, in the
// body's own frame, for the physics steps of the first 0.1 s.
#pragma once

#include "platform/Component.h"

namespace plat {
class Rigidbody;
}

class BlastForce : public plat::Component {
public:
    static constexpr const char* kTypeName = "BlastForce";

    float speed = 0.f;      ///< force scale
    plat::Vec3 move{0.f};   ///< the force direction drawn at start (sideways, up, 0)
    bool WideAngle = false; ///< sideways lean from -180 to 179 instead of -45 to 44
    bool Constant = false;  ///< the push lasts while set
    bool SameSpeed = false; ///< not read

    NV_FIELDS(speed, move, WideAngle, Constant, SameSpeed)
    NV_OPS(StopForce)

    /// Ends the push.
    void StopForce() { Constant = false; }

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    plat::Ref<plat::Rigidbody> rb;
};
