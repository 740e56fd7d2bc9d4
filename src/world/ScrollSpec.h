// Slides the base texture of its renderer slowly upward each frame (a sheen drifting over the water).
#pragma once

#include "platform/Component.h"

namespace plat {
class Renderable;
}

class ScrollSpec : public plat::Component {
public:
    static constexpr const char* kTypeName = "ScrollSpec";

    float speed = 0.03f; ///< texture fractions per second; always 0.0002 from the first frame on

    NV_FIELDS(speed)

protected:
    void onStart() override;
    void onFrame() override;

private:
    plat::Ref<plat::Renderable> rend;
    plat::Vec2 offset{0.f};
};
