// Eases its own rotation toward that of a child while the child keeps its world rotation, so that a holder
// swings round to follow what it carries.
#pragma once

#include "platform/Component.h"

class KeepPos : public plat::Component {
public:
    static constexpr const char* kTypeName = "KeepPos";

    float lerpSpeed = 5.f;                  ///< easing rate per second
    plat::Ref<plat::Transform> targetChild; ///< the child whose world rotation is kept

    NV_FIELDS(lerpSpeed, targetChild)

protected:
    void onFrame() override;
};
