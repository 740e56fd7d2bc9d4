// Removes every deck chair that collides with it.
#pragma once

#include "platform/Component.h"

class OceanChecker : public plat::Component {
public:
    static constexpr const char* kTypeName = "OceanChecker";

protected:
    void onCollisionEnter(const plat::Contact& contact) override;
};
