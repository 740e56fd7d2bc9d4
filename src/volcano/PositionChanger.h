// Jitters the lightning flash light: each bolt moves it to a random spot near where it first stood, at the
// same height, so that flashes light the smoke from a different side each time without drifting away.
#pragma once

#include "platform/Component.h"

class PositionChanger : public plat::Component {
public:
    static constexpr const char* kTypeName = "PositionChanger";

    /// Largest offset along x and along z from the first position, in world units.
    float maxDistance = 4.f;
    /// World position taken once before the first frame.
    plat::Vec3 originalPosition{0.f};
    /// The component's own transform, taken with the position.
    plat::Ref<plat::Transform> T;

    NV_FIELDS(maxDistance, originalPosition, T)
    NV_OPS(ChangePos)

    /// Moves the object to the first position plus a random x and z offset of at most maxDistance each.
    void ChangePos();

protected:
    void onStart() override;
};
