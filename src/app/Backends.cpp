// Backend choice of a run: each area installs its own (physics, window and renderer, audio).
#include "app/Backends.h"

#include "platform/World.h"

namespace app {

bool installBackends(plat::World& world, const Options& options, std::string& error) {
    installPhysics(world);
    if (!installRenderer(world, options, error)) return false;
    installAudio(world, options);
    return true;
}

} // namespace app
