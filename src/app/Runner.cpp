// The main loop of a run.
#include "app/Runner.h"

#include "app/Backends.h"
#include "app/Options.h"
#include "app/Registry.h"
#include "app/StartedBackends.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/Jobs.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneLibrary.h"
#include "platform/ScriptedInput.h"
#include "platform/World.h"
#include "platform/backend/posix/AppPosix.h"
#include "platform/backend/sqlite/SettingsSqlite.h"
#include "platform/backend/tbb/JobsTbb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <sys/resource.h>

namespace app {

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long peakMemoryKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

/// Whether a window can be opened: an X or Wayland display, or a video driver chosen on purpose.
bool hasDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

/// The scenes of a folder, by name, sorted.
std::vector<std::string> sceneNames(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int run(const std::vector<std::string>& args) {
    // The stats line's first-frame figure counts from here: main calls this before anything else.
    const double processStart = wallSeconds();
    std::string error;
    auto parsed = parseOptions(args, error);
    if (!parsed) {
        std::cerr << "norvessa: " << error << "\n";
        return 2;
    }
    const Options& opt = *parsed;
    if (opt.help) {
        std::cout << helpText();
        return 0;
    }
    const double seconds = opt.seconds.value_or(opt.headless ? 10.0 : -1.0);
    if (seconds >= 0)
        for (const auto* list : {&opt.dumps, &opt.screenshots})
            for (const auto& t : *list)
                if (t.at > seconds + 1e-9) {
                    std::cerr << "norvessa: --at " << t.at << " for " << t.file << " lies beyond --seconds " << seconds
                              << "\n";
                    return 2;
                }
    if (!opt.headless && !hasDisplay()) {
        std::cerr << "norvessa: no display to open a window on; run with --headless (or set DISPLAY)\n";
        return 1;
    }

    plat::Log log;
    if (!opt.logPath.empty() && !log.openFile(opt.logPath)) {
        std::cerr << "norvessa: cannot write the log file " << opt.logPath << "\n";
        return 1;
    }
    // A bad script is refused before any window opens.
    std::unique_ptr<plat::ScriptedInput> script;
    if (!opt.inputPath.empty()) {
        script = plat::ScriptedInput::fromFile(opt.inputPath, error);
        if (!script) {
            std::cerr << "norvessa: " << error << "\n";
            return 2;
        }
    }
    // Held from here: once installed the backends are the world's, and they must outlive it.
    BackendStart started;
    plat::TypeRegistry types;
    plat::World world(types, log);
    registerAllTypes(types, world.sceneLibrary().decoders());
    world.random().setSeed(opt.seed);
    plat::installJobs(std::make_unique<plat::JobsTbb>(opt.workers));
    // The pool goes before the world's statics do, and a later run in the same process starts serial.
    struct JobsRelease {
        ~JobsRelease() { plat::installJobs(nullptr); }
    } jobsRelease;
    // The window, its renderer and the sound output open on threads of their own meanwhile (after the pool:
    // its start would wait for theirs).
    started = startBackends(opt);

    std::string settingsPath = opt.settingsPath.empty() ? plat::SettingsSqlite::defaultPath() : opt.settingsPath;
    auto settings = plat::SettingsSqlite::open(settingsPath, log);
    if (settings) {
        world.setSettings(std::move(settings));
    } else {
        // The file is left as it is; this run keeps its settings in memory only.
        log.error("Settings store " + settingsPath + " cannot be opened; settings will not be kept after this run");
    }
    world.setApp(std::make_unique<plat::AppPosix>(log));

    if (script) world.input().addSource(std::move(script));
    installPhysics(world);
    // With a window to wait for, the scene is built meanwhile; it comes up (its code runs) at the load below.
    struct PreparedRelease {
        plat::World& world;
        ~PreparedRelease() { world.sceneLibrary().dropPrepared(); }
    } preparedRelease{world};
    if (started) world.sceneLibrary().prepare(world, opt.scene);
    if (!installBackends(world, opt, started.get(), error)) {
        std::cerr << "norvessa: " << error << "\n";
        return 1;
    }
    if (!std::filesystem::is_regular_file(world.sceneLibrary().resolve(opt.scene))) {
        std::cerr << "norvessa: there is no scene '" << opt.scene << "'; the scenes are:";
        for (const std::string& name : sceneNames(world.sceneLibrary().folder())) std::cerr << " " << name;
        std::cerr << "\n";
        return 2;
    }
    if (!world.loadScene(opt.scene, &error)) {
        std::cerr << "norvessa: " << error << "\n";
        return 2;
    }

    auto dumps = opt.dumps;
    auto shots = opt.screenshots;
    double start = wallSeconds();
    std::int64_t frames = 0;
    int status = 0;
    // Sound figures for the stats line: how often, and how soon, something could be heard.
    std::size_t peakAudible = 0;
    std::int64_t audibleFrames = 0;
    double firstAudible = -1;
    double firstFrameSeconds = -1;
    const double dt = 1.0 / opt.fps;
    // A window runs in real time: each frame is as long as the last one took on the wall clock, capped so
    // that a stall does not become one huge step. Headless runs keep the fixed frame time.
    double windowTime = 0, lastWall = wallSeconds();
    constexpr double kMaxWindowFrame = 0.1;
    for (;;) {
        double runTime = opt.headless ? static_cast<double>(frames) / opt.fps : windowTime;
        if (seconds >= 0 && runTime + 1e-9 >= seconds) break;
        if (world.app().quitRequested()) break;
        double frameDt = dt;
        if (!opt.headless) {
            double now = wallSeconds();
            frameDt = std::clamp(now - lastWall, 0.0, kMaxWindowFrame);
            lastWall = now;
            windowTime += frameDt;
        }
        world.frame(frameDt);
        // What this frame changed reaches the disk now (one transaction; nothing when nothing changed), so
        // that a killed run loses at most its last frame's changes.
        world.settings().save();
        if (frames == 0) firstFrameSeconds = wallSeconds() - processStart;
        ++frames;
        const std::size_t audible = world.audio().audibleVoiceCount();
        peakAudible = std::max(peakAudible, audible);
        if (audible > 0) {
            ++audibleFrames;
            if (firstAudible < 0) firstAudible = world.time().frameTime();
        }
        runTime = opt.headless ? static_cast<double>(frames) / opt.fps : windowTime;
        for (auto it = dumps.begin(); it != dumps.end();) {
            if (runTime + 1e-9 >= it->at) {
                if (!plat::writeDump(world, it->file)) log.error("Cannot write the dump " + it->file), status = 1;
                it = dumps.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = shots.begin(); it != shots.end();) {
            if (runTime + 1e-9 >= it->at) {
                if (!world.renderer().screenshot(world, it->file))
                    log.error("Cannot write the screenshot " + it->file), status = 1;
                it = shots.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Dumps asked for past the end are written at the end, so that none is silently lost.
    for (auto& d : dumps)
        if (!plat::writeDump(world, d.file)) log.error("Cannot write the dump " + d.file), status = 1;
    for (auto& s : shots)
        if (!world.renderer().screenshot(world, s.file)) log.error("Cannot write the screenshot " + s.file), status = 1;

    if (opt.stats) {
        double wall = wallSeconds() - start;
        const auto& t = world.timings();
        double perFrame = frames > 0 ? 1000.0 / static_cast<double>(frames) : 0.0;
        double logic = t.total - t.physics - t.render;
        char line[704];
        std::snprintf(line, sizeof line,
                      "{\"frames\": %lld, \"physicsSteps\": %lld, \"gameSeconds\": %.6f, \"wallSeconds\": %.6f, "
                      "\"msPerFrame\": {\"logic\": %.4f, \"physics\": %.4f, \"render\": %.4f}, \"peakMemoryKb\": %ld, "
                      "\"firstFrameSeconds\": %.4f, "
                      "\"audio\": {\"peakAudibleVoices\": %zu, \"audibleFrames\": %lld, \"firstAudibleSecond\": %.3f}}",
                      static_cast<long long>(frames), static_cast<long long>(world.time().stepCount()),
                      world.time().frameTime(), wall, logic * perFrame, t.physics * perFrame, t.render * perFrame,
                      peakMemoryKb(), firstFrameSeconds, peakAudible, static_cast<long long>(audibleFrames),
                      firstAudible);
        std::cout << line << std::endl;
        if (!std::cout) std::cerr << "norvessa: cannot write the run figures to the standard output\n", status = 1;
    }
    if (log.fileFailed()) std::cerr << "norvessa: cannot write the log file " << opt.logPath << "\n", status = 1;
    return status;
}

} // namespace app
