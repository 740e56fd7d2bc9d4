// A lifeboat's rope line that runs out once the boat is released. A stand-in until the ropes are built.
#pragma once

#include "platform/Component.h"

namespace plat {
class LineRenderer;
} // namespace plat

class RopeControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "RopeControl";

    plat::Ref<plat::Transform> objectA, objectB; ///< the two rope ends
    plat::Ref<plat::LineRenderer> lineRenderer;
    bool moveAtoB = true;
    float moveSpeed = 2.f;           ///< world units per second
    float stopDistance = 0.1f;       ///< world units
    float maxWiggleAmplitude = 0.5f; ///< world units
    float wiggleFrequency = 1.5f;    ///< radians per second
    float fadeTime = 1.5f;           ///< game seconds

    NV_FIELDS(objectA, objectB, lineRenderer, moveAtoB, moveSpeed, stopDistance, maxWiggleAmplitude, wiggleFrequency,
              fadeTime)
};
