// Test world helpers.
#include "support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace test {

std::string TestWorld::tempDir() const {
    auto dir = std::filesystem::temp_directory_path() / ("nv-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool TestWorld::loadText(const std::string& json, std::string* error, const std::string& name) {
    std::string path = tempDir() + "/" + name + ".json";
    {
        std::ofstream out(path, std::ios::trunc);
        out << json;
    }
    return world->loadScene(path, error);
}

double ScriptedRandom::next() {
    if (values_.empty()) return 0;
    double v = values_[i_ % values_.size()];
    ++i_;
    return v;
}

int ScriptedRandom::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::clamp(static_cast<int>(next()), lo, hi - 1);
}

float ScriptedRandom::range(float a, float b) {
    float v = static_cast<float>(next());
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float ScriptedRandom::value() { return std::clamp(static_cast<float>(next()), 0.f, 1.f); }

} // namespace test
