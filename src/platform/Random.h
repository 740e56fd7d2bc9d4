// The one seeded random generator of a world; tests may replace it with a scripted source.
#pragma once

#include "platform/Math.h"

#include <cstdint>

namespace plat {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    virtual ~Random() = default;

    void setSeed(std::uint64_t seed);
    /// Integer draw: lo to hi - 1; lo when hi <= lo.
    virtual int range(int lo, int hi);
    /// Real draw between a and b, both included, whatever their order.
    virtual float range(float a, float b);
    /// A real in [0, 1], both included.
    virtual float value();

    /// A point inside the unit sphere, a point on it, and a point inside the unit circle.
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    Vec2 insideUnitCircle();

protected:
    std::uint64_t next();

private:
    std::uint64_t state_[4]{};
};

} // namespace plat
