// On a falling body: eases its air drag down over the first moments of the fall and keeps it tumbling,
// optionally pushed off the deck and spun away from the hull's middle.
#pragma once

#include "platform/Component.h"

namespace plat {
class Rigidbody;
}

class ManDrag : public plat::Component {
public:
    static constexpr const char* kTypeName = "ManDrag";

    plat::Ref<plat::Rigidbody> rb;       ///< the body on its own object
    plat::Ref<plat::Rigidbody> rb2;      ///< not read
    float startDamping = 3.f;            ///< linear drag at the start of the fall
    float endDamping = 0.9f;             ///< linear drag at the end of the ramp
    float duration = 2.f;                ///< seconds of the drag ramp
    plat::Ref<plat::Transform> Hip;      ///< not read
    plat::Ref<plat::Transform> RightLeg; ///< not read
    bool ADDforce = false;               ///< push forward at the start and spin away from the hull's middle
    float RandomV = 0.f;                 ///< the push, drawn from [0.01, 0.02]
    float RandomF = 0.f;                 ///< the tumble rate, rad/s, drawn from [-2, 2]
    bool JumpDirection = false;          ///< not read
    plat::Ref<plat::Transform> MidPoint; ///< "NorvessaHULL", the hull's middle
    int Direction = 0;                   ///< spin about z, rad/s: -2 or 2 with ADDforce, else 0

    NV_FIELDS(rb, rb2, startDamping, endDamping, duration, Hip, RightLeg, ADDforce, RandomV, RandomF, JumpDirection,
              MidPoint, Direction)

    float timer() const { return timer_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    float timer_ = 0.f;
};
