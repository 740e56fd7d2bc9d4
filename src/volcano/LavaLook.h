// A lava sheet that keeps turning about the vertical to face the viewer, upright whatever the height difference.
#pragma once

#include "platform/Component.h"

class LavaLook : public plat::Component {
public:
    static constexpr const char* kTypeName = "LavaLook";

    /// The component's own transform, taken before the first frame.
    plat::Ref<plat::Transform> T;
    /// The viewer ("PLAYERcontroler"), found before the first frame.
    plat::Ref<plat::Transform> Player;

    NV_FIELDS(T, Player)

protected:
    void onStart() override;
    void onPhysicsStep() override;
};
