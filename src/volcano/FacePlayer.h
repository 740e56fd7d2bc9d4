// A short-lived sprite that turns toward the viewer's side of the scene when it appears and goes 5 s later.
#pragma once

#include "platform/Component.h"

class FacePlayer : public plat::Component {
public:
    static constexpr const char* kTypeName = "FacePlayer";

    /// The viewer ("PLAYERcontroler"), found when the component is created.
    plat::Ref<plat::Transform> Player;

    NV_FIELDS(Player)

    /// Game seconds the object lives.
    static constexpr double kLifetime = 5.0;

protected:
    void onCreate() override;
};
