// Fades the sprites of its children one after another, alternately out and in, with a pause after each pass.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class SpriteRenderer;
}

class SpriteBlinker : public plat::Component {
public:
    static constexpr const char* kTypeName = "SpriteBlinker";

    float blinkRate = 1.f;          ///< game seconds between the starts of two fades
    float waitTimeAfterCycle = 5.f; ///< game seconds of pause after each pass over the children
    float fadeDuration = 0.5f;      ///< game seconds of one fade

    NV_FIELDS(blinkRate, waitTimeAfterCycle, fadeDuration)

protected:
    void onStart() override;
    void onFrame() override;

private:
    void fadeSlot(std::size_t slot);
    plat::Sequence fade(plat::Ref<plat::SpriteRenderer> sprite, float from, float to);

    std::vector<plat::Ref<plat::SpriteRenderer>> childSprites; // one slot per direct child
    std::size_t currentChildIndex = 0;
    float blinkTimer = 0.f;
    float waitTimer = 0.f;
    bool isWaiting = false;
    bool fadingIn = false;
};
