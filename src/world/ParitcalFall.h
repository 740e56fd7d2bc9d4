// The falling stars of a star shell: the emission rate of its particle system rises and falls along a fixed
// schedule over about 7 s and then keeps a low rate.
#pragma once

#include "platform/Component.h"

namespace plat {
class ParticleSystem;
}

class ParitcalFall : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParitcalFall";

    plat::Ref<plat::ParticleSystem> ps; ///< the system on its own object, taken at start

    NV_FIELDS(ps)

protected:
    void onStart() override;

private:
    plat::Sequence Shower();
    void rate(float lo, float hi);
};
