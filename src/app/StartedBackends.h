// What startBackends opens on its threads, and the openers each area adds to it.
#pragma once

#include "app/Backends.h"
#include "platform/Log.h"

#include <exception>
#include <memory>
#include <string>
#include <thread>

namespace plat {
class AudioOpenAL;
class RendererGL;
class SdlWindow;
} // namespace plat

namespace app {

struct StartedBackends {
    StartedBackends();
    ~StartedBackends();
    /// The renderer's and the audio's own logs (one a thread): lines are held back while they start, then
    /// passed on to the world's log.
    plat::Log log, audioLog;
    bool renderWanted = false, audioWanted = false;
    std::shared_ptr<plat::SdlWindow> window;
    std::unique_ptr<plat::RendererGL> gl;
    std::string renderError; ///< why there is no window or renderer
    std::unique_ptr<plat::AudioOpenAL> audio;
    std::string audioError;
    std::exception_ptr unforeseen, audioUnforeseen; ///< anything thrown on a thread, thrown again at the install
    std::thread thread, audioThread;
    /// Waits for the threads (at most once).
    void wait();
};

/// On their threads: the window or off-screen frame with its renderer (BackendRender.cpp), the sound output
/// (BackendAudio.cpp).
void openRenderer(const Options& options, StartedBackends& started);
void openAudio(const Options& options, StartedBackends& started);

} // namespace app
