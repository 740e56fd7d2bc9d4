// The layer matrix and gravity that every physics backend shares.
#include "platform/Physics.h"

#include <cmath>

namespace plat {

namespace {
// Keeps one 32-bit mask per layer, where bit b of mask a means the two collide. Each write goes to
// both rows, so either order reads the same, and layers outside 0..31 are turned away before they
// index or shift.
bool validLayer(int l) { return l >= 0 && l < 32; }
} // namespace

void Physics::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) return;
    auto set = [&](int row, int col) {
        std::uint32_t bit = 1u << col;
        layerMasks_[static_cast<std::size_t>(row)] = collide ? (layerMasks_[static_cast<std::size_t>(row)] | bit)
                                                             : (layerMasks_[static_cast<std::size_t>(row)] & ~bit);
    };
    set(a, b);
    set(b, a);
    // Bumped even when the bit already had this value, so a caller can test layersCollide first to
    // avoid a needless refilter.
    ++layerVersion_;
}

bool Physics::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return (layerMasks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint32_t Physics::layerCollisionMask(int layer) const {
    return validLayer(layer) ? layerMasks_[static_cast<std::size_t>(layer)] : 0u;
}

void Physics::setGravity(Vec3 g) {
    if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) gravity_ = g;
}

} // namespace plat
