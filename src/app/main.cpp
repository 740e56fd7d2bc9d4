// norvessa: the game, in a window or headless.
#include "app/Runner.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    // Readers report bad files themselves (exit 2); anything that still escapes is a failure of the run.
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return app::run(args);
    } catch (const std::exception& e) {
        std::cerr << "norvessa: stopped by an unexpected error: " << e.what() << "\n";
    } catch (...) { std::cerr << "norvessa: stopped by an unexpected error\n"; }
    return 1;
}
