// A body that may fall into the sea: 4 s after it first hits the sea its collider goes and its drag eases
// to three times what it had, so it sinks slowly out of sight.
#pragma once

#include "platform/Component.h"

namespace plat {
class Collider;
class Rigidbody;
} // namespace plat

class OceanImpactSink : public plat::Component {
public:
    static constexpr const char* kTypeName = "OceanImpactSink";

    plat::Ref<plat::Rigidbody> rb;            ///< the body; its own object's when unset
    plat::Ref<plat::Collider> targetCollider; ///< switched off as it sinks; its own object's when unset
    float dampenDownTime = 0.5f;              ///< not read
    float dampenUpTime = 1.f;                 ///< not read
    float dampenMultiplier = 0.5f;            ///< not read
    bool freeze = false;                      ///< not read

    NV_FIELDS(rb, targetCollider, dampenDownTime, dampenUpTime, dampenMultiplier, freeze)

protected:
    void onCreate() override;
    void onCollisionEnter(const plat::Contact& contact) override;

private:
    plat::Sequence DragSequence();
    float originalDrag = 0.f;
    bool triggered = false;
};
