// Spray whose particle settings follow its distance from the spray reference point ("REFpoint"): near the
// reference it is bigger, faster and denser, far away smaller and slower.
#pragma once

#include "platform/Component.h"

namespace plat {
class ParticleSystem;
}

class DragSpeed : public plat::Component {
public:
    static constexpr const char* kTypeName = "DragSpeed";

    plat::Ref<plat::Transform> ReferencePoint; ///< the first object tagged "REFpoint"
    float Distance = 0.f;                      ///< scaled distance to the reference (world distance × 17)
    plat::Ref<plat::ParticleSystem> ps;        ///< the first system on its own object or its children

    NV_FIELDS(ReferencePoint, Distance, ps)

    /// The settings the spray takes at scaled distance d.
    struct Tuning {
        float scale, drag, speedA, speedB, sizeA, sizeB, lifeA, lifeB, gravity, rate;
    };
    static Tuning tuningAt(float d);

protected:
    void onStart() override;
};
