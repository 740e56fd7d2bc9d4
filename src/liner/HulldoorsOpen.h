// A hull-door marker: one in three swings its doors open a few seconds after the sea reaches it.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
} // namespace plat

class HulldoorsOpen : public plat::Component {
public:
    static constexpr const char* kTypeName = "HulldoorsOpen";

    bool Once = true;
    plat::Ref<plat::Animator> anim1, anim2; ///< the two door animations, switched on to open
    float Soundlevel = 0.f;
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;

    NV_FIELDS(Once, anim1, anim2, Soundlevel, playsound)
    NV_OPS(OpenDoors1, OpenDoors2)

    void OpenDoors1();
    void OpenDoors2();
    /// Whether the marker was drawn inert when it was created (it then ignores the sea).
    bool inert() const { return inert_; }

protected:
    void onCreate() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    void openDoor(const plat::Ref<plat::Animator>& anim, const char* which);
    bool inert_ = true;
};
