// Audio backend of a run: OpenAL on the default output with a window; headless runs keep the silent backend,
// which still keeps play positions, so a dump reads the same with or without a sound card.
#include "app/Backends.h"
#include "app/StartedBackends.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/openal/AudioOpenAL.h"

namespace app {

void openAudio(const Options&, StartedBackends& started) {
    if (started.audioWanted) started.audio = plat::AudioOpenAL::open(started.audioLog, started.audioError);
}

void installAudio(plat::World& world, const Options& options, StartedBackends* started) {
    if (options.headless || !started) return; // the world's NullAudio serves
    if (!started->audio) {
        world.log().warning("Audio: " + started->audioError + "; playing silently");
        return;
    }
    world.setAudio(std::move(started->audio));
}

} // namespace app
