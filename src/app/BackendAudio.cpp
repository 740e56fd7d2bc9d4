// Audio backend of a run.
#include "app/Backends.h"

namespace app {

void installAudio(plat::World&, const Options&) {}

} // namespace app
