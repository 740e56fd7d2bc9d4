// Picks the backends of a run: a window with sound, or headless.
#pragma once

#include "app/Options.h"

#include <string>

namespace plat {
class World;
}

namespace app {

/// Installs physics, renderer, audio and input backends on the world; false with a message when none can serve.
bool installBackends(plat::World& world, const Options& options, std::string& error);

/// Each area's own choice (BackendPhysics.cpp, BackendRender.cpp, BackendAudio.cpp).
void installPhysics(plat::World& world);
bool installRenderer(plat::World& world, const Options& options, std::string& error);
void installAudio(plat::World& world, const Options& options);

} // namespace app
