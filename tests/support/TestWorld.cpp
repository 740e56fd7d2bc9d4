// Test world helpers.
#include "support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace test {

namespace {
// The folders made by this process; a forked child that ends normally leaves its parent's alone.
struct ScratchFolders {
    // Set when the first folder is asked for; a forked child inherits this value, which is how the
    // destructor tells the two processes apart.
    pid_t owner = ::getpid();
    std::set<std::filesystem::path> made;
    ~ScratchFolders() {
        if (::getpid() != owner) return;
        for (const auto& dir : made) {
            // The error_code overload reports a failed removal here instead of throwing out of a
            // destructor.
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};
ScratchFolders& scratchFolders() {
    static ScratchFolders folders;
    return folders;
}
} // namespace

std::string scratchFolder(const std::string& kind) {
    auto dir = std::filesystem::temp_directory_path() / ("nv-" + kind + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    scratchFolders().made.insert(dir);
    return dir.string();
}

std::string TestWorld::tempDir() const { return scratchFolder("test"); }

bool TestWorld::loadText(const std::string& json, std::string* error, const std::string& name) {
    std::string path = tempDir() + "/" + name + ".json";
    {
        // The inner scope closes the stream, so the whole text is written before loadScene opens
        // the file.
        std::ofstream out(path, std::ios::trunc);
        out << json;
    }
    return world->loadScene(path, error);
}

double ScriptedRandom::next() {
    if (values_.empty()) return 0;
    // Wraps around: with two values, the third draw has i_ = 2 and gives the first value again.
    double v = values_[i_ % values_.size()];
    ++i_;
    return v;
}

int ScriptedRandom::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // hi is exclusive: in range(0, 3) a scripted 7 gives 2 and 1.9 gives 1. An empty range has
    // returned above without using up a value.
    return std::clamp(static_cast<int>(next()), lo, hi - 1);
}

float ScriptedRandom::range(float a, float b) {
    float v = static_cast<float>(next());
    // The bounds may come in either order, but clamp needs the lower one first.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float ScriptedRandom::value() { return std::clamp(static_cast<float>(next()), 0.f, 1.f); }

} // namespace test
