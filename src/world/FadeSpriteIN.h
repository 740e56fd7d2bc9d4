// Fades a set of sprites (scrape marks, glows) from fully visible to gone over a few seconds, starting
// before the first frame. Despite the name it fades out.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class SpriteRenderer;
}

class FadeSpriteIN : public plat::Component {
public:
    static constexpr const char* kTypeName = "FadeSpriteIN";

    std::vector<plat::Ref<plat::SpriteRenderer>> Scrapes; ///< what fades; its own sprite when empty
    float fadeDuration = 3.f;                             ///< game seconds of the fade

    NV_FIELDS(Scrapes, fadeDuration)

protected:
    void onStart() override;

private:
    plat::Sequence Fade();
    void setAlpha(float a);
};
