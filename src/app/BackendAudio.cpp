// Audio backend of a run: OpenAL on the default output with a window; headless runs keep the silent backend,
// which still keeps play positions, so a dump reads the same with or without a sound card.
#include "app/Backends.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/openal/AudioOpenAL.h"

namespace app {

void installAudio(plat::World& world, const Options& options) {
    if (options.headless) return; // the world's NullAudio serves
    std::string error;
    auto audio = plat::AudioOpenAL::open(world.log(), error);
    if (!audio) {
        world.log().warning("Audio: " + error + "; playing silently");
        return;
    }
    world.setAudio(std::move(audio));
}

} // namespace app
