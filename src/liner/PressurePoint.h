// A hull pressure jet that follows its depth once the water reaches it. Only what the detector sets exists yet.
#pragma once

#include "platform/Component.h"

namespace plat {
class ParticleSystem;
} // namespace plat

class PressurePoint : public plat::Component {
public:
    static constexpr const char* kTypeName = "PressurePoint";

    plat::Ref<plat::ParticleSystem> PressureEWater; ///< the jet
    bool CheckP = false;                            ///< the point follows its depth; set by the water-line detector
    bool FASTspray = false;                         ///< a stronger jet
    plat::Ref<plat::GameObject> Bubbles;            ///< bubble template
    float Soundlevel = 0.f;                         ///< bubble sound volume

    NV_FIELDS(PressureEWater, CheckP, FASTspray, Bubbles, Soundlevel)
};
