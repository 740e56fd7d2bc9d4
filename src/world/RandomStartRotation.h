// Gives an object a random yaw before its first frame.
#pragma once

#include "platform/Component.h"

class RandomStartRotation : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomStartRotation";

protected:
    void onStart() override;
};
