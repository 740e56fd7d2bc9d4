// The staggered activation rule.
#include "people/StaggeredActivation.h"

#include "platform/Handles.h"
#include "platform/Random.h"

using namespace plat;

// Suspends before each entry is shown; the list is a copy the coroutine keeps through its waits,
// but random is a reference and must outlive it.
Sequence staggeredActivation(std::vector<Ref<GameObject>> list, float firstDelay, float minDelay, float maxDelay,
                             Random& random) {
    co_await Wait{firstDelay};
    for (const auto& entry : list) {
        co_await Wait{random.range(minDelay, 2.6f * maxDelay)};
        show(entry, true);
    }
}
