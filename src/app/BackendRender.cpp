// Window, renderer and input backend of a run.
#include "app/Backends.h"

namespace app {

bool installRenderer(plat::World&, const Options& options, std::string& error) {
    if (!options.headless) {
        error = "the window is not available yet: run with --headless";
        return false;
    }
    return true; // the world's null renderer serves a headless run
}

} // namespace app
