// A lifeboat the player can launch from its davits. Only the operation the captain's prompt calls exists yet.
#pragma once

#include "platform/Component.h"

class LifeBoatdeploy : public plat::Component {
public:
    static constexpr const char* kTypeName = "LifeBoatdeploy";
    NV_OPS(DeployLifeBoat)
    /// Starts the davit sequence (not built yet: does nothing).
    void DeployLifeBoat() {}
};
