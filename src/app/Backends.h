// Picks the backends of a run: a window with sound, or headless.
#pragma once

#include "app/Options.h"

#include <memory>
#include <string>

namespace plat {
class World;
}

namespace app {

/// The window (or the off-screen frame of headless screenshots) with its renderer, and the sound output,
/// being opened on threads of their own (app/StartedBackends.h, which a holder of one includes).
struct StartedBackends;
using BackendStart = std::unique_ptr<StartedBackends>;

/// Starts opening what `options` ask for (nullptr for a plain headless run, which needs none). They take a while and need
/// nothing of the world, which meanwhile is set up and builds its scene. Their log lines are held back
/// until they are installed, and go to the world's log from then on: the result must outlive the world.
BackendStart startBackends(const Options& options);

/// Waits for what `startBackends` opened (`started` may be nullptr) and installs the renderer, audio and
/// input backends on the world; false with a message when none can serve.
bool installBackends(plat::World& world, const Options& options, StartedBackends* started, std::string& error);

/// Each area's own choice (BackendPhysics.cpp, BackendRender.cpp, BackendAudio.cpp).
void installPhysics(plat::World& world);
bool installRenderer(plat::World& world, const Options& options, StartedBackends* started, std::string& error);
void installAudio(plat::World& world, const Options& options, StartedBackends* started);

} // namespace app
