// A distant thunderstorm: endless chains of random lightning flashes, each flash a bolt, a glow and clouds
// lit from within. Started by the scene; it never stops while its object lives.
#pragma once

#include "platform/Component.h"

namespace plat {
class ParticleSystem;
}

class ThunderStorm : public plat::Component {
public:
    static constexpr const char* kTypeName = "ThunderStorm";

    plat::Ref<plat::ParticleSystem> Lightning1;         ///< the bolt of the second and third flashes
    plat::Ref<plat::ParticleSystem> Lightning2;         ///< the bolt of the first flash
    plat::Ref<plat::ParticleSystem> Lightup;            ///< the glow of the second and third flashes
    plat::Ref<plat::ParticleSystem> CloudLightup1;      ///< the lower clouds lit from within
    plat::Ref<plat::ParticleSystem> CloudLightup2upper; ///< the upper clouds lit from within
    float intens = 0.f;                                 ///< raised at every flash; nothing reads it

    NV_FIELDS(Lightning1, Lightning2, Lightup, CloudLightup1, CloudLightup2upper, intens)
    NV_OPS(RunLight)

    /// Starts one more endless chain of flashes.
    void RunLight();

private:
    plat::Sequence Lightning();
    void firstFlash();
    void laterFlash();
    /// Emits `count` particles from `system` when it is there.
    static void burst(const plat::Ref<plat::ParticleSystem>& system, int count);
};
