// Keeps an object (the sun's glow) a fixed height above another as that one moves.
#pragma once

#include "platform/Component.h"

class SunPos : public plat::Component {
public:
    static constexpr const char* kTypeName = "SunPos";

    plat::Ref<plat::Transform> P; ///< the object to stay above
    plat::Ref<plat::Transform> T; ///< its own transform, taken before the first frame

    NV_FIELDS(P, T)

protected:
    void onStart() override;
    void onPhysicsStep() override;
};
