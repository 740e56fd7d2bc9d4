// What the hull's stage markers share: the growth values they write on the liner root, and the small list
// renderer chore every marker does.
#pragma once

#include "platform/Ref.h"

#include <vector>

namespace plat {
class Component;
class GameObject;
class Log;
} // namespace plat

namespace sinkstages {

/// Writes the sink and pitch growth on the SinkSpeed and Fanrotate of `root`; logs and skips what is missing.
void setGrowth(plat::GameObject* root, float valueSink, float valueTurn, plat::Log& log);
/// Switches the marker's own mesh renderer off (the markers are invisible).
void hideOwnMesh(plat::Component& marker);

} // namespace sinkstages
