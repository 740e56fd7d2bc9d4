// Small helpers over weak handles and lists of them: show or hide, destroy, visit the live ones, pick one.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Ref.h"

#include <vector>

namespace plat {

/// Shows or hides one object; an absent handle is skipped.
inline void show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}
/// Shows or hides every live object of a list.
inline void show(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const auto& o : objects) show(o, on);
}

/// Calls `fn(T&)` on each live entry of a list, in order.
template <class T, class F> void forEachLive(const std::vector<Ref<T>>& list, F&& fn) {
    for (const auto& r : list)
        if (T* t = r.get()) fn(*t);
}

/// Destroys each live object of a list through `by`'s scene, `delay` game seconds from now.
inline void destroyAll(const Component& by, const std::vector<Ref<GameObject>>& objects, double delay = 0) {
    for (const auto& r : objects)
        if (GameObject* o = r.get()) by.destroy(o, delay);
}

/// One entry drawn uniformly from [0, size) (the entry may be absent); nullptr for an empty list.
template <class T> T* pickRandom(Random& random, const std::vector<Ref<T>>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))].get();
}

} // namespace plat
