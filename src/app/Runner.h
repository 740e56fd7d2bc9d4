// The program: parses the command line, builds the world, runs frames, writes dumps and figures.
#pragma once

#include <string>
#include <vector>

namespace app {

/// Runs the program; returns the exit code (0 ok, 1 failure at run time, 2 bad command line or scene).
int run(const std::vector<std::string>& args);

} // namespace app
