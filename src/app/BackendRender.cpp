// Window, renderer and input backend of a run: a window with OpenGL, an off-screen GL frame for headless
// screenshots, or the null renderer.
#include "app/Backends.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/gl/RendererGL.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"

namespace app {

bool installRenderer(plat::World& world, const Options& options, std::string& error) {
    if (options.headless) {
        if (options.screenshots.empty()) {
            world.renderer().setWantsBillboards(false); // the world's null renderer serves, and draws nothing
            return true;
        }
        std::string why;
        auto surface = plat::SdlWindow::open("Norvessa", 1280, 720, false, why);
        std::unique_ptr<plat::RendererGL> gl;
        if (surface) gl = plat::RendererGL::create(surface, world.log(), false, why);
        if (!gl) {
            // The run goes on without pictures; each screenshot then fails and the run ends with 1.
            world.log().error("Cannot start the off-screen renderer (" + why + "); screenshots will fail");
            return true;
        }
        world.input().setScreenSize({1280.f, 720.f});
        world.setRenderer(std::move(gl));
        return true;
    }
    auto window = plat::SdlWindow::open("Norvessa", 1280, 720, true, error);
    if (!window) return false;
    auto gl = plat::RendererGL::create(window, world.log(), true, error);
    if (!gl) return false;
    int w = 1280, h = 720;
    window->size(w, h);
    world.input().setScreenSize({float(w), float(h)});
    world.input().addSource(std::make_unique<plat::SdlInput>(window, world));
    world.setRenderer(std::move(gl));
    return true;
}

} // namespace app
