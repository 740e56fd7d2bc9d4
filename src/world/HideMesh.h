// Switches its object's mesh renderer off before the first frame: markers and colliders that the scene
// author sees in the editor but the player does not.
#pragma once

#include "platform/Component.h"

class HideMesh : public plat::Component {
public:
    static constexpr const char* kTypeName = "HideMesh";

protected:
    void onStart() override;
};
