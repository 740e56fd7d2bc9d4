// A later stage marker on the hull: when it meets the sea the liner sinks faster still and pitches hardest.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
} // namespace plat

class SINKfast : public plat::Component {
public:
    static constexpr const char* kTypeName = "SINKfast";

    plat::Ref<plat::GameObject> NORVESSA3;
    bool Once = false;
    float Soundlevel = 0.f;
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;
    std::vector<plat::Ref<plat::GameObject>> DestroyList;
    std::vector<plat::Ref<plat::GameObject>> EnableList;

    NV_FIELDS(NORVESSA3, Once, Soundlevel, playsound, DestroyList, EnableList)

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;
};
