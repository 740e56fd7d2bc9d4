// The first stage marker on the hull: when it meets the sea the liner sinks and pitches faster, and at night
// the hull lights dip twice, some time apart.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
} // namespace plat

class SINKfast1 : public plat::Component {
public:
    static constexpr const char* kTypeName = "SINKfast1";

    plat::Ref<plat::GameObject> NORVESSA3;
    bool Once = false;
    float Soundlevel = 0.f;
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;
    std::vector<std::shared_ptr<plat::AudioClip>> playsound2;
    std::vector<plat::Ref<plat::GameObject>> DestroyList;
    std::vector<plat::Ref<plat::GameObject>> EnableList;
    plat::Ref<plat::GameObject> DayNight;
    plat::Ref<plat::Animator> Hulllights;
    plat::Ref<plat::Transform> AudioOrigin;
    bool AutoFindOrigin = false;

    NV_FIELDS(NORVESSA3, Once, Soundlevel, playsound, playsound2, DestroyList, EnableList, DayNight, Hulllights,
              AudioOrigin, AutoFindOrigin)
    NV_OPS(PowerDip1, PowerDip2)

    /// First dip of the hull lights; schedules the second 70 to 89 s later.
    void PowerDip1();
    /// Second dip of the hull lights.
    void PowerDip2();

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;
};
