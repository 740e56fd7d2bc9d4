// An obstacle of the ice fields: shifted by a random horizontal offset when created; one in four becomes a
// massive iceberg.
#pragma once

#include "platform/Component.h"

class RandomXZMove : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomXZMove";

    float range = 2.f;                      ///< units: half-width of the random shift
    plat::Ref<plat::GameObject> MassiveIce; ///< the replacement (may be absent)
    bool NoSpawn = false;
    bool Xonly = false;

    NV_FIELDS(range, MassiveIce, NoSpawn, Xonly)

protected:
    void onCreate() override;
    void onStart() override;
};
