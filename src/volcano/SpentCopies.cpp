// Removal of spent eruption effects.
#include "volcano/SpentCopies.h"

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

#include <algorithm>

using namespace plat;

namespace {

// False as soon as the object or a descendant carries anything besides a one-shot particle system.
bool onlyOneShotParticles(const GameObject& o, double& longest, int& systems) {
    for (const auto& c : o.components()) {
        if (c->destroyed()) continue;
        const auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
        if (!ps || ps->looping) return false;
        ++systems;
        longest =
            std::max(longest, double(ps->duration) + double(std::max(ps->startLifetime.min, ps->startLifetime.max)));
    }
    for (const GameObject* child : o.children())
        if (!onlyOneShotParticles(*child, longest, systems)) return false;
    return true;
}

} // namespace

std::optional<double> spentAfter(const GameObject& copy) {
    double longest = 0;
    int systems = 0;
    if (!onlyOneShotParticles(copy, longest, systems) || systems == 0) return std::nullopt;
    return longest;
}

void removeWhenSpent(const Component& by, GameObject& copy) {
    if (auto after = spentAfter(copy)) by.destroy(&copy, *after);
}
