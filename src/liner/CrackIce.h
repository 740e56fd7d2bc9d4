// An ice crack that starts its animation when the liner's bow passes over it.
#pragma once

#include "platform/Component.h"

namespace plat {
class Animator;
}

class CrackIce : public plat::Component {
public:
    static constexpr const char* kTypeName = "CrackIce";

    plat::Ref<plat::Animator> Ani; ///< its own animator, held off until the bow passes

    NV_FIELDS(Ani)

protected:
    void onCreate() override;
    void onTriggerEnter(const plat::Contact& contact) override;
};
