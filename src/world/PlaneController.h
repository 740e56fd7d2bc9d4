// An aircraft crossing the sky: it turns toward a point high over the middle of the sea and flies straight.
#pragma once

#include "platform/Component.h"

class PlaneController : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlaneController";

    float s = 0.f;                ///< speed, units per second (raised by up to 5 % at start)
    plat::Ref<plat::Transform> T; ///< its own transform

    NV_FIELDS(s, T)

protected:
    void onStart() override;
    void onPhysicsStep() override;
};
