// An emitter whose particles follow its own speed (sparks or smoke behind a moving thing): each physics step
// the emission rate and particle lifetime follow the measured speed, and some seconds after it starts it
// winds down in steps and stops emitting.
#pragma once

#include "platform/Component.h"

namespace plat {
class ParticleSystem;
}

class ParticalSpeedAdjust : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParticalSpeedAdjust";

    float MaxParticals = 0.f;                  ///< measured speed, units per second; halved while winding down
    plat::Vec3 lastPosition{0.f};              ///< position at the previous physics step
    plat::Ref<plat::ParticleSystem> Particals; ///< the system on its own object, taken at start
    int NormalRateParticals = 0;               ///< not read
    bool DoubleParticals = false;              ///< the second set of rate and lifetime formulas
    float ExtraParticalammount = 0.f;          ///< extra emission rate, particles per second
    float epa = 0.f;                           ///< copy of `ExtraParticalammount` taken at start
    float ParticalLifeOrgMin = 0.f;            ///< 2 or 3, drawn at start
    float ExtraLife = 0.f;                     ///< added to the lifetime divisor
    bool Once1 = true;                         ///< the per-step adjustment runs while set
    bool Once2 = false;                        ///< set 4 s after start: the wind-down may begin

    NV_FIELDS(MaxParticals, lastPosition, Particals, NormalRateParticals, DoubleParticals, ExtraParticalammount, epa,
              ParticalLifeOrgMin, ExtraLife, Once1, Once2)
    NV_OPS(BurnTime)

    /// Allows the wind-down.
    void BurnTime() { Once2 = true; }

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void followSpeed(float v);
    void beginWindDown();
    plat::Sequence WindDown();
    void setRate(float rate);
};
