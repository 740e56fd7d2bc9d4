// A lava goo splat: it registers with the scene's goo register (the newest goes when there are too many),
// freezes where it lies after 0.8 s and goes 20 s later.
#pragma once

#include "platform/Component.h"

namespace plat {
class Collider;
class Rigidbody;
} // namespace plat

class GooAray;

class GooControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "GooControl";

    /// Own body and collider, taken before the first frame.
    plat::Ref<plat::Rigidbody> R;
    plat::Ref<plat::Collider> C;

    NV_FIELDS(R, C)
    NV_OPS(SinkGoo, DeleteGoo)

    /// The splat freezes and its deletion is set for 20 s later.
    void SinkGoo();
    /// Leaves the register and goes.
    void DeleteGoo();

protected:
    void onStart() override;
    void onDestroy() override;

private:
    plat::Ref<GooAray> register_;
};
