// Plays the burning animation of a star shell's flare once, before its first frame.
#pragma once

#include "platform/Component.h"

#include <string>

namespace plat {
class Animator;
}

class flareAdjust : public plat::Component {
public:
    static constexpr const char* kTypeName = "flareAdjust";

    plat::Ref<plat::Animator> AimControl; ///< the animator of its own object, taken at start
    std::string PlayThisAnim;             ///< the state to play
    float FlareBrightness = 0.f;          ///< not read (the flare's look lives in its animation)

    NV_FIELDS(AimControl, PlayThisAnim, FlareBrightness)

protected:
    void onStart() override;
};
