// One splash sound at its own position before the first frame (splash effect copies carry it).
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
}

class PlayWaterSplash : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlayWaterSplash";

    float Soundlevel = 0.f; ///< play volume
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;
    plat::Ref<plat::GameObject> LevelControl; ///< not read

    NV_FIELDS(Soundlevel, playsound, LevelControl)

protected:
    void onStart() override;
};
