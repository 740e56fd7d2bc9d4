// A fire seed: half of them vanish at once; the rest light a small fire a few seconds after they land on the
// mountain.
#pragma once

#include "platform/Component.h"

#include <vector>

class FireSpred : public plat::Component {
public:
    static constexpr const char* kTypeName = "FireSpred";

    /// Small fires.
    std::vector<plat::Ref<plat::GameObject>> FireTiny;

    NV_FIELDS(FireTiny)
    NV_OPS(SpawnFire)

    /// A small fire where the seed lies; the seed goes.
    void SpawnFire();

protected:
    void onCreate() override;
    void onCollisionEnter(const plat::Contact& contact) override;
};
