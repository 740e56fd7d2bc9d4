// The command line of the norvessa program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string scene = "MenuMain";
    bool headless = false;
    std::optional<double> seconds;
    double fps = 60;
    std::uint64_t seed = 1;
    /// Threads of the parallel jobs; 0 takes one per core.
    int workers = 0;
    std::string settingsPath;
    std::string logPath;
    std::string inputPath;
    struct Timed {
        std::string file;
        double at = 0;
    };
    std::vector<Timed> screenshots;
    std::vector<Timed> dumps;
    bool stats = false;
    bool help = false;
};

/// Parses argv; on a bad command line returns nullopt with a message.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
std::string helpText();

} // namespace app
