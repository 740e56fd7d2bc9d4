// Eases its object's height to the water level and switches itself off once there.
#pragma once

#include "platform/Component.h"

class LerpPos : public plat::Component {
public:
    static constexpr const char* kTypeName = "LerpPos";

    float waterHeight = -0.0525f; ///< world height it settles to
    float heightLerpSpeed = 2.f;  ///< easing rate per second

    NV_FIELDS(waterHeight, heightLerpSpeed)

protected:
    void onFrame() override;
};
