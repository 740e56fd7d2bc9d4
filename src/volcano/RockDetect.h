// A rock's ground-decal settings; only the flag that scene events set does anything.
#pragma once

#include "platform/Component.h"

#include <vector>

class RockDetect : public plat::Component {
public:
    static constexpr const char* kTypeName = "RockDetect";

    std::vector<plat::Ref<plat::GameObject>> decalTemplate;
    std::vector<plat::Ref<plat::GameObject>> decalClose;
    bool Once = true;
    float Dis = 0.f;
    plat::Ref<plat::Transform> SpawnPoint;

    NV_FIELDS(decalTemplate, decalClose, Once, Dis, SpawnPoint)
    NV_OPS(OnceTrue)

    /// Arms the flag again.
    void OnceTrue() { Once = true; }
};
