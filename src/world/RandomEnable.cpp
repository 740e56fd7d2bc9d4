// The staggered switch-on of the electrical shorts.
#include "world/RandomEnable.h"

#include "platform/Handles.h"
#include "platform/Random.h"

using namespace plat;

void RandomEnable::onCreate() { show(objectsToEnable, false); }

void RandomEnable::StartElectrics() { startSequence(RandomEnableRoutine()); }

Sequence RandomEnable::RandomEnableRoutine() {
    // Works on a copy, so objectsToEnable stays whole and each run has its own list.
    std::vector<Ref<GameObject>> remaining = objectsToEnable;
    while (!remaining.empty()) {
        co_await Wait{random().range(minDelay, maxDelay)};
        auto pick = static_cast<std::size_t>(random().range(0, static_cast<int>(remaining.size())));
        show(remaining[pick], true);
        // Erasing the pick keeps it from being drawn twice; with three left, the index is 0 to 2.
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    destroyObject(4.0);
}
