// The spin of a body thrown by a blast (or a bird caught in one): its angular velocity is held for a moment,
// then the body keeps turning and slows by its own drag.
#pragma once

#include "platform/Component.h"

namespace plat {
class Rigidbody;
}

class BlastRotation : public plat::Component {
public:
    static constexpr const char* kTypeName = "BlastRotation";

    float SpinTime = 0.f;          ///< 0.2 when left at 0; not read otherwise
    bool ExtraSpin = false;        ///< a fast spin about two axes
    float ExtraSpinTime = 0.f;     ///< game seconds added to the 1 s hold
    bool randomExtraTime = false;  ///< replace `ExtraSpinTime` by a draw from its negative to itself
    plat::Ref<plat::Rigidbody> RB; ///< the body spun (its own when not set)

    NV_FIELDS(SpinTime, ExtraSpin, ExtraSpinTime, randomExtraTime, RB)
    NV_OPS(StartSpin, BlastBird, spin)

    /// A fresh fast tumble held for 1 s.
    void StartSpin();
    /// A bird's tumble held for 1 s; one time in two about a new fast axis.
    void BlastBird();
    /// Ends the hold.
    void spin() { Spins = false; }

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    plat::Vec3 drawSpin(int lo, int hi);
    void allowFastSpin();

    bool Spins = false;
    plat::Vec3 V3{0.f}; // radians per second
};
