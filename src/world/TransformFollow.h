// Eases toward a target over the horizontal plane, keeping its own height (a shadow or a light that follows
// a moving thing).
#pragma once

#include "platform/Component.h"

class TransformFollow : public plat::Component {
public:
    static constexpr const char* kTypeName = "TransformFollow";

    plat::Ref<plat::Transform> target; ///< what it follows
    float followSpeed = 5.f;           ///< easing rate per second

    NV_FIELDS(target, followSpeed)

protected:
    void onFrame() override;
};
