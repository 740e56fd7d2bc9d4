// Weak handles to scene objects and components: an index and a generation that read absent once the target is gone.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace plat {

class World;
class GameObject;
class Component;
class Transform;

/// Slot of an object or component in its world's tables; generation 0 is never used by a live target.
struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const SlotId&) const = default;
};

namespace detail {
GameObject* resolveObject(const World* world, SlotId id);
Component* resolveComponent(const World* world, SlotId id);
Transform* transformOf(GameObject* object);
World* worldOf(const GameObject& object);
World* worldOf(const Component& component);
SlotId slotOf(const GameObject& object);
SlotId slotOf(const Component& component);
GameObject* objectOfTransform(const Transform& t);
} // namespace detail

/// A weak handle to a GameObject, a Transform (through its object) or a component of type T.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to a live target (a null pointer gives an empty handle).
    Ref(T* target) { assign(target); }
    Ref(T& target) { assign(&target); }

    /// The target, or nullptr when it was never set or has been destroyed.
    T* get() const {
        if (!world_) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::resolveObject(world_, id_);
        } else if constexpr (std::is_same_v<T, Transform>) {
            GameObject* o = detail::resolveObject(world_, id_);
            return o ? detail::transformOf(o) : nullptr;
        } else {
            return static_cast<T*>(detail::resolveComponent(world_, id_));
        }
    }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an absent handle: test it first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Two handles are equal when they name the same slot (both may be absent).
    bool operator==(const Ref& o) const { return world_ == o.world_ && id_ == o.id_; }
    void reset() { world_ = nullptr, id_ = {}; }
    SlotId slot() const { return id_; }

private:
    void assign(T* target) {
        if (!target) return;
        if constexpr (std::is_same_v<T, Transform>) {
            GameObject* o = detail::objectOfTransform(*target);
            world_ = detail::worldOf(*o);
            id_ = detail::slotOf(*o);
        } else {
            world_ = detail::worldOf(*target);
            id_ = detail::slotOf(*target);
        }
    }
    World* world_ = nullptr;
    SlotId id_;
};

using ObjectRef = Ref<GameObject>;

} // namespace plat
