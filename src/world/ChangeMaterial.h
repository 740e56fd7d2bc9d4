// Tints the ship-wave material once, before the first frame.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Material;
}

class ChangeMaterial : public plat::Component {
public:
    static constexpr const char* kTypeName = "ChangeMaterial";

    std::shared_ptr<plat::Material> ShipWaves;

    NV_FIELDS(ShipWaves)

protected:
    void onStart() override;
};
