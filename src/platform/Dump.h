// A JSON picture of the scene at one moment, for headless runs and tests.
#pragma once

#include <string>

namespace plat {

class World;

/// {"scene", "time", "timeScale", "objects": [{"path", "name", "tag", "active", "position", "rotation",
/// "components": [{"type", "enabled", "fields"}]}]}, objects in scene order, inactive ones included.
std::string dumpScene(World& world);

/// Writes dumpScene to a file; false when the file cannot be written.
bool writeDump(World& world, const std::string& path);

} // namespace plat
