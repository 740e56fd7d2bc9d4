// The goo register.
#include "volcano/GooAray.h"

#include "platform/GameObject.h"

#include <algorithm>

using namespace plat;

// Dead entries and any earlier entry of the same splat go before the append, so with 90 live
// splats a 91st is popped again.
bool GooAray::add(GameObject& splat) {
    remove(splat);
    GooSplats.emplace_back(&splat);
    if (GooSplats.size() <= kLimit) return true;
    GooSplats.pop_back();
    return false;
}

void GooAray::remove(const GameObject& splat) {
    std::erase_if(GooSplats, [&](const Ref<GameObject>& r) { return !r || r.get() == &splat; });
}
