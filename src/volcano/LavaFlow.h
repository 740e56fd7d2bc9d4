// A lava-flow body that slides down the slope, slows in two stages and goes after a minute.
#pragma once

#include "platform/Component.h"

namespace plat {
class Rigidbody;
}

class LavaFlow : public plat::Component {
public:
    static constexpr const char* kTypeName = "LavaFlow";

    /// Own body, taken before the first frame.
    plat::Ref<plat::Rigidbody> RD;

    NV_FIELDS(RD)
    NV_OPS(LowerDrag1, LowerDrag2)

    void LowerDrag1();
    void LowerDrag2();

protected:
    void onStart() override;

private:
    void setDrag(float low, float high);
};
