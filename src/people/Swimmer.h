// A person in the sea: decides once, by the crowd level, whether it drowns, swims or just floats.
#pragma once

#include "platform/Component.h"

#include <string>

namespace plat {
class Animator;
}

class Swimmer : public plat::Component {
public:
    static constexpr const char* kTypeName = "Swimmer";

    std::string PlayClip1; ///< animator states of the swimming motions
    std::string PlayClip2;
    std::string PlayClip3;
    std::string DrownClip1;         ///< animator state of the drowning motion
    std::string ChosenClip;         ///< the state chosen
    bool SomeTimesDestroy = false;  ///< at the highest crowd level one swimmer in four still drowns
    plat::Ref<plat::Animator> Anim; ///< its own animator when unset

    NV_FIELDS(PlayClip1, PlayClip2, PlayClip3, DrownClip1, ChosenClip, SomeTimesDestroy, Anim)

protected:
    void onStart() override;

private:
    void drown();
    void swim();
    void play();
};
