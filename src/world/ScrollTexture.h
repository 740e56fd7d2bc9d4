// Slides the main texture of its renderer with game time each physics step (flowing water, moving cloud).
#pragma once

#include "platform/Component.h"

namespace plat {
class Renderable;
}

class ScrollTexture : public plat::Component {
public:
    static constexpr const char* kTypeName = "ScrollTexture";

    float ss = 0.001f; ///< texture fractions per game second; always 0.004 from the first frame on

    NV_FIELDS(ss)

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    plat::Ref<plat::Renderable> rend;
    float offset = 0.f;
};
