// The bow model's crumple at its first contact with an iceberg: one of three animations, impact effects,
// and the scrape marks 3 s later.
#pragma once

#include "platform/Component.h"

namespace plat {
class Animator;
}

class CrumpleHit : public plat::Component {
public:
    static constexpr const char* kTypeName = "CrumpleHit";

    plat::Ref<plat::Animator> anim;
    bool Once = false;
    plat::Ref<plat::GameObject> Effects;
    plat::Ref<plat::GameObject> Scrapes;
    int Ran = 0; ///< which crumple animation plays, 1 to 3

    NV_FIELDS(anim, Once, Effects, Scrapes, Ran)
    NV_OPS(DisableScript)

    /// Shows the scrape marks and switches the component off.
    void DisableScript();

protected:
    void onCreate() override;
    void onTriggerEnter(const plat::Contact& contact) override;
};
