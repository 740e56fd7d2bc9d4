// The lightning chain.
#include "world/ThunderStorm.h"

#include "platform/ParticleSystem.h"
#include "platform/Random.h"

using namespace plat;

void ThunderStorm::RunLight() { startSequence(Lightning()); }

// Zero-length waits still wait for the next frame, so the chain never flashes twice in one frame.
Sequence ThunderStorm::Lightning() {
    // The chain runs in endless rounds. The third flash needs a 2 from a draw of 1 to 4, so about
    // one round in four has three flashes and the others two.
    for (;;) {
        co_await Wait{random().range(0.f, 10.f)};
        firstFlash();
        co_await Wait{random().range(0.f, 8.f)};
        laterFlash();
        if (random().range(1, 5) == 2) {
            co_await Wait{random().range(0.f, 8.f)};
            laterFlash();
        }
    }
}

void ThunderStorm::firstFlash() {
    intens += random().range(1.5f, 6.f);
    burst(Lightning2, 1);
    burst(CloudLightup1, random().range(1, 10));
    // One chance in three, as the draw gives 1, 2 or 3; a hit emits 1 to 7 particles.
    if (random().range(1, 4) == 2) burst(CloudLightup2upper, random().range(1, 8));
}

void ThunderStorm::laterFlash() {
    intens += random().range(2.f, 6.f);
    burst(Lightning1, 1);
    burst(Lightup, 1);
    burst(Lightup, 1);
    // The two extra cloud bursts are drawn independently, at one chance in two and one in four, so
    // a flash may have both or neither.
    if (random().range(1, 3) == 2) burst(CloudLightup1, random().range(1, 10));
    if (random().range(1, 5) == 2) burst(CloudLightup2upper, random().range(1, 8));
}

void ThunderStorm::burst(const Ref<ParticleSystem>& system, int count) {
    // An unset system is skipped, and the rest of the flash still plays.
    if (ParticleSystem* p = system.get()) p->emit(count);
}
