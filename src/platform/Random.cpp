// xoshiro256** seeded through splitmix64: the same numbers on every machine for a given seed.
#include "platform/Random.h"

#include <cmath>

namespace plat {

namespace {
// Expands one seed into four state words and draws every number from that single stream, so the
// count and order of draws decide all later results. The shape helpers draw through the virtual
// range, so an override steers them too.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::setSeed(std::uint64_t seed) {
    // Each call advances the local seed, so the four words come from different inputs.
    for (auto& s : state_) s = splitmix(seed);
}

std::uint64_t Random::next() {
    std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    // Returns without drawing, so an empty range leaves the stream where it was.
    if (hi <= lo) return lo;
    // Widened first because hi - lo can overflow an int: -2147483648 to 2147483647 spans
    // 4294967295.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(next() % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can occur.
    return static_cast<float>(next() >> 40) / 16777215.f;
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        // Rejecting the cube's corners keeps the density even, at the cost of a varying number of
        // draws.
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float l = glm::length(p);
        // Redraws points near the centre, where the division could be by zero.
        if (l > 1e-4f) return p / l;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

} // namespace plat
