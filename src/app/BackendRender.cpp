// Window, renderer and input backend of a run: a window with OpenGL, an off-screen GL frame for headless
// screenshots, or the null renderer.
#include "app/Backends.h"
#include "app/StartedBackends.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/gl/RendererGL.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"

namespace app {

void openRenderer(const Options& options, StartedBackends& started) {
    if (!started.renderWanted) return;
    const bool window = !options.headless;
    std::string why;
    auto surface = plat::SdlWindow::open("Norvessa", 1280, 720, window, why);
    if (!surface) {
        started.renderError = why;
        return;
    }
    // Headless, a frame is drawn only when a screenshot asks for one.
    started.gl = plat::RendererGL::create(surface, started.log, window, why);
    surface->releaseCurrent(); // the frames are drawn on the main thread
    if (!started.gl) {
        started.renderError = why;
        return; // the surface closes again
    }
    started.window = std::move(surface);
}

bool installRenderer(plat::World& world, const Options& options, StartedBackends* s, std::string& error) {
    if (!s) {
        world.renderer().setWantsBillboards(false); // the world's null renderer serves, and draws nothing
        return true;
    }
    StartedBackends& started = *s;
    if (options.headless) {
        if (!started.gl) {
            // The run goes on without pictures; each screenshot then fails and the run ends with 1.
            world.log().error("Cannot start the off-screen renderer (" + started.renderError +
                              "); screenshots will fail");
            return true;
        }
        started.window->makeCurrent();
        world.input().setScreenSize({1280.f, 720.f});
        world.setRenderer(std::move(started.gl));
        return true;
    }
    if (!started.gl) return error = started.renderError, false;
    auto window = started.window;
    window->makeCurrent();
    int w = 1280, h = 720;
    window->size(w, h);
    world.input().setScreenSize({float(w), float(h)});
    world.input().addSource(std::make_unique<plat::SdlInput>(window, world));
    world.setRenderer(std::move(started.gl));
    return true;
}

} // namespace app
