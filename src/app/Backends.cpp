// Backend choice of a run: each area installs its own (physics, window and renderer, audio). The window
// with its renderer, and the sound output, open on threads of their own while the world gets ready.
#include "app/Backends.h"

#include "app/StartedBackends.h"
#include "platform/World.h"
#include "platform/backend/gl/RendererGL.h"
#include "platform/backend/openal/AudioOpenAL.h"
#include "platform/backend/sdl/SdlWindow.h"

namespace app {

StartedBackends::StartedBackends() {
    for (plat::Log* l : {&log, &audioLog}) l->setEcho(false), l->setRecording(true);
}

// The renderer goes before its window, as it would with the world.
StartedBackends::~StartedBackends() {
    wait();
    gl.reset();
    window.reset();
}

void StartedBackends::wait() {
    if (thread.joinable()) thread.join();
    if (audioThread.joinable()) audioThread.join();
}

BackendStart startBackends(const Options& options) {
    if (options.headless && options.screenshots.empty()) return nullptr;
    auto started = std::make_unique<StartedBackends>();
    StartedBackends& s = *started;
    s.renderWanted = true;
    s.audioWanted = !options.headless;
    // The options outlive the threads: they are waited for before the run's options go.
    s.thread = std::thread([&options, &s] {
        try {
            openRenderer(options, s);
        } catch (...) { s.unforeseen = std::current_exception(); }
    });
    if (s.audioWanted)
        s.audioThread = std::thread([&options, &s] {
            try {
                openAudio(options, s);
            } catch (...) { s.audioUnforeseen = std::current_exception(); }
        });
    return started;
}

bool installBackends(plat::World& world, const Options& options, StartedBackends* s, std::string& error) {
    if (!s) return installRenderer(world, options, nullptr, error);
    StartedBackends& started = *s;
    started.wait();
    // What the backends logged while starting, in order; later lines go straight on.
    plat::Log& log = world.log();
    for (plat::Log* own : {&started.log, &started.audioLog}) {
        for (const auto& [kind, line] : own->recorded()) log.write(kind, line);
        own->setRecording(false);
        own->clearRecorded();
        own->addListener([&log](const std::string& message, const std::string& trace, plat::LogKind kind) {
            log.write(kind, message, trace);
        });
    }
    for (const std::exception_ptr& e : {started.unforeseen, started.audioUnforeseen})
        if (e) std::rethrow_exception(e);
    if (!installRenderer(world, options, s, error)) return false;
    installAudio(world, options, s);
    return true;
}

} // namespace app
