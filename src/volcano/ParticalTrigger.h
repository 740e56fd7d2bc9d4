// Gives a particle system the mountain and the particle-collision layer as its trigger colliders, so that
// particles react where they enter them.
#pragma once

#include "platform/Component.h"

namespace plat {
class Collider;
class ParticleSystem;
} // namespace plat

class ParticalTrigger : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParticalTrigger";

    /// The particle system on this object, taken before the first frame.
    plat::Ref<plat::ParticleSystem> ps;
    /// The collider of "MountainVolcanoControl" followed by 22 exclamation marks.
    plat::Ref<plat::Collider> triggerCollider;
    /// The collider of "ParticleCOLLISIONlayer (1)"; may be absent.
    plat::Ref<plat::Collider> triggerCollider2;

    NV_FIELDS(ps, triggerCollider, triggerCollider2)

    static constexpr const char* kMountainName = "MountainVolcanoControl!!!!!!!!!!!!!!!!!!!!!!";
    static constexpr const char* kLayerName = "ParticleCOLLISIONlayer (1)";

protected:
    void onStart() override;
};
