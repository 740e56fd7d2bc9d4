// Removal of spent eruption effects: a copy that is nothing but one-shot particle systems goes once its last
// particle can have died, so that a long eruption does not pile up empty effect objects.
#pragma once

#include <optional>

namespace plat {
class Component;
class GameObject;
} // namespace plat

/// Game seconds until every particle of `copy` has died, when the copy (with its descendants) holds only
/// particle systems and none of them loops; otherwise nothing: the copy has behaviour of its own to finish.
std::optional<double> spentAfter(const plat::GameObject& copy);

/// Destroys `copy` through `by`'s scene once it is spent (see spentAfter); other copies are left alone.
void removeWhenSpent(const plat::Component& by, plat::GameObject& copy);
