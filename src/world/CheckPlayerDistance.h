// Shows a group of objects only while the viewer's camera is near this object, checked every 20 s.
#pragma once

#include "platform/Component.h"

class CheckPlayerDistance : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckPlayerDistance";

    plat::Ref<plat::Transform> target1;    ///< its own transform
    plat::Ref<plat::Transform> PlayerCAM;  ///< the viewer's camera
    plat::Ref<plat::GameObject> SubHolder; ///< what is shown while the camera is near
    float TU = 0.f;                        ///< game seconds to the next check

    NV_FIELDS(target1, PlayerCAM, SubHolder, TU)

    /// Nearer than this (units), the group shows.
    static constexpr float kNear = 8.f;
    static constexpr float kInterval = 20.f;

protected:
    void onStart() override;
    void onPhysicsStep() override;
};
