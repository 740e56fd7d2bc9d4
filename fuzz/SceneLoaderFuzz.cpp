// Fuzz target: any bytes as a scene file, read and built the way a load does, then thrown away.
// The file sits in a folder that also holds the game's include folders, so that includes resolve.
#include "app/Registry.h"
#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Harness {
    plat::Log log;
    plat::TypeRegistry types;
    std::unique_ptr<plat::World> world;
    fs::path file;

    Harness() {
        log.setEcho(false);
        world = std::make_unique<plat::World>(types, log);
        app::registerAllTypes(types, world->sceneLibrary().decoders());
        fs::path dir = fs::temp_directory_path() / ("nv-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::path scenes = fs::path(NV_SOURCE_DIR) / "scenes";
        for (const auto& entry : fs::directory_iterator(scenes)) {
            fs::path link = dir / entry.path().filename();
            std::error_code ec;
            if (entry.is_directory() && !fs::exists(link, ec)) fs::create_directory_symlink(entry.path(), link, ec);
        }
        file = dir / "Fuzzed.json";
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness h;
    {
        std::ofstream out(h.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    plat::checkSceneFile(*h.world, h.file.string(), &error);
    return 0;
}
