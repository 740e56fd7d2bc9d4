// Marks the mission-failed panel's objects in the scene data; it has no behaviour.
#pragma once

#include "platform/Component.h"

class MissionFailed : public plat::Component {
public:
    static constexpr const char* kTypeName = "MissionFailed";
};
