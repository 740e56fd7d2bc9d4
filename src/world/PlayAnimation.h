// Starts one animator state before the first frame, optionally at a random playback speed, so that copies
// of a template do not move in step.
#pragma once

#include "platform/Component.h"

#include <string>

namespace plat {
class Animator;
}

class PlayAnimation : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlayAnimation";

    plat::Ref<plat::Animator> AimControl; ///< the animator of its own object, taken at start
    std::string PlayThisAnim;             ///< the state to play
    bool RandomSpeed = false;             ///< play at a random 0.7 to 1.2 times the speed

    NV_FIELDS(AimControl, PlayThisAnim, RandomSpeed)

protected:
    void onStart() override;
};
