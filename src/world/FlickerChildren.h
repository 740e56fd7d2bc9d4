// Each time its object is switched on, the sprites of its children flicker on and off for a short random
// while and then stay on (sparks, a failing lamp).
#pragma once

#include "platform/Component.h"

namespace plat {
class SpriteRenderer;
}

class FlickerChildren : public plat::Component {
public:
    static constexpr const char* kTypeName = "FlickerChildren";

    float minFlickerTime = 0.f;  ///< game seconds, shortest gap between two toggles
    float maxFlickerTime = 0.f;  ///< game seconds, longest gap between two toggles
    float flickerDuration = 0.f; ///< game seconds, longest flicker of one child (the shortest is 0.1)

    NV_FIELDS(minFlickerTime, maxFlickerTime, flickerDuration)

protected:
    void onEnable() override;

private:
    plat::Sequence Flicker(plat::Ref<plat::SpriteRenderer> sprite, float duration);
};
