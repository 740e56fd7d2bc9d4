// Keeps the trail of a thrown ball clear: its colours go fully transparent from the first physics step on.
#pragma once

#include "platform/Component.h"

namespace plat {
class TrailRenderer;
}

class BallTrails : public plat::Component {
public:
    static constexpr const char* kTypeName = "BallTrails";

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    plat::Ref<plat::TrailRenderer> TR;
    float CValue = 0.f; // opacity, lowered by 0.5 each step
};
