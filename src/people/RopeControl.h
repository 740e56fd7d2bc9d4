// A lifeboat's rope line once the boat is free: one end runs to the other with a sideways sway, then the line
// fades and the rope object goes.
#pragma once

#include "platform/Component.h"

namespace plat {
class LineRenderer;
}

class RopeControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "RopeControl";

    plat::Ref<plat::Transform> objectA;         ///< one rope end
    plat::Ref<plat::Transform> objectB;         ///< the other rope end
    plat::Ref<plat::LineRenderer> lineRenderer; ///< the line it fades (its own when unset)
    bool moveAtoB = true;                       ///< objectA runs to objectB, else the reverse
    float moveSpeed = 2.f;                      ///< world units per second
    float stopDistance = 0.1f;                  ///< world units; the run ends this close (scaled at set-up)
    float maxWiggleAmplitude = 0.5f;            ///< sideways sway per frame at the middle of the run
    float wiggleFrequency = 1.5f;               ///< radians per second
    float fadeTime = 1.5f;                      ///< game seconds

    NV_FIELDS(objectA, objectB, lineRenderer, moveAtoB, moveSpeed, stopDistance, maxWiggleAmplitude, wiggleFrequency,
              fadeTime)

    /// The length of the run, as taken at set-up.
    float runLength() const { return totalDistance_; }
    /// Whether the fade has begun.
    bool fading() const { return fading_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    plat::Transform* mover() const { return (moveAtoB ? objectA : objectB).get(); }
    plat::Transform* goal() const { return (moveAtoB ? objectB : objectA).get(); }
    void travel(plat::Transform& from, const plat::Transform& to, float d);
    plat::Sequence Fade();

    plat::Vec3 startPos_{0.f};
    plat::Vec3 targetPos_{0.f};
    float totalDistance_ = 0.f;
    float wiggleOffset_ = 0.f;
    bool fading_ = false;
    bool ready_ = false;
};
