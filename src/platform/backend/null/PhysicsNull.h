// The null physics backend: no simulation at all.
#pragma once

#include "platform/Physics.h"

namespace plat {

/// No simulation at all: bodies stay where code puts them, no contact is reported and rays hit nothing.
class NullPhysics final : public Physics {
public:
    void step(World&, double) override {}
    std::optional<RaycastHit> raycast(Vec3, Vec3, float, std::uint32_t, bool) override { return std::nullopt; }
};

} // namespace plat
