// What startBackends opens on its thread, and the openers each area adds to it.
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
    /// The backends' own log: lines are held back while they start, then passed on to the world's log.
    plat::Log log;
    bool renderWanted = false, audioWanted = false;
    std::shared_ptr<plat::SdlWindow> window;
    std::unique_ptr<plat::RendererGL> gl;
    std::string renderError; ///< why there is no window or renderer
    std::unique_ptr<plat::AudioOpenAL> audio;
    std::string audioError;
    std::exception_ptr unforeseen; ///< anything thrown on the thread, thrown again where they are installed
    std::thread thread;
    /// Waits for the thread (at most once).
    void wait();
};

/// On the thread: the window or off-screen frame with its renderer (BackendRender.cpp), the sound output
/// (BackendAudio.cpp).
void openRenderer(const Options& options, StartedBackends& started);
void openAudio(const Options& options, StartedBackends& started);

} // namespace app
