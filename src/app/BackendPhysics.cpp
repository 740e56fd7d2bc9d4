// Physics backend of a run.
#include "app/Backends.h"

namespace app {

void installPhysics(plat::World&) {}

} // namespace app
