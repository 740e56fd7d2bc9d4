// The base of every behaviour attached to a scene object: life-cycle hooks, delayed calls, timed sequences.
#pragma once

#include "platform/Contact.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflection.h"
#include "platform/Sequence.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

class World;
class GameObject;
class Transform;
class Time;
class Random;
class Log;
class SettingsStore;
class AppServices;
class Input;
class Physics;
class Renderer;
class Audio;

// Each component starts a cache line of its own: the frame loop visits every one each frame, and a small
// component then costs that loop one line instead of two.
class alignas(64) Component {
public:
    Component() = default;
    /// Copies carry the enabled flag and the values of the class; never the identity or life-cycle state.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return *transform_; }
    World& world() const;
    /// The registered class of this component.
    const ClassInfo& classInfo() const { return *info_; }
    const std::string& typeName() const { return info_->name; }

    bool enabled() const { return enabled_; }
    /// Switches the component on or off; runs the enabled or disabled hook when its object is active.
    void setEnabled(bool on);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    /// Whether the component has been destroyed (a handle to it already reads absent).
    bool destroyed() const { return destroyed_; }
    /// A number no other live component of the world has (names of things a component makes for itself).
    int instanceId() const { return static_cast<int>(id_.index); }

    // ---- delayed calls of this component's own named operations -----------------------------------
    /// Calls operation `op` `delay` game seconds from now (0 or less: the next frame).
    void callLater(std::string_view op, double delay);
    /// Calls `op` after `first` seconds and then every `period` seconds.
    void callRepeating(std::string_view op, double first, double period);
    /// Cancels the pending calls of `op`.
    void cancelCalls(std::string_view op);
    /// Cancels every pending call of this component.
    void cancelAllCalls();
    /// Whether a call of `op` is pending.
    bool isCallPending(std::string_view op) const;
    /// Calls a named operation of this component now (logs an error when there is none).
    bool callOperation(std::string_view op, const OpArg& arg = {});
    /// The same by member pointer (`callLater(&UserControl::AllAheadVoice, 1.0)`): a misspelt name does not
    /// compile; the function must be registered with NV_OPS.
    template <class C> void callLater(void (C::*fn)(), double delay) { callLater(opName(fn), delay); }
    template <class C> void callRepeating(void (C::*fn)(), double first, double period) {
        callRepeating(opName(fn), first, period);
    }
    template <class C> void cancelCalls(void (C::*fn)()) { cancelCalls(opName(fn)); }
    template <class C> bool isCallPending(void (C::*fn)()) const { return isCallPending(opName(fn)); }

    // ---- timed sequences -------------------------------------------------------------------------------
    /// Runs the sequence up to its first wait and returns its handle; on an inactive object it logs a warning.
    SequenceHandle startSequence(Sequence seq);
    /// Stops one sequence (a sequence may stop itself).
    void stopSequence(SequenceHandle h);
    /// Stops every sequence of this component.
    void stopAllSequences();
    /// Whether the sequence is still running.
    bool isRunning(SequenceHandle h) const;
    /// Starts a sequence routine of this component's class: `startSequence(&ShipPower::LateSound)`.
    template <class C> SequenceHandle startSequence(Sequence (C::*routine)()) {
        return startSequence((static_cast<C*>(this)->*routine)());
    }

    // ---- the scene, as game code sees it ---------------------------------------------------------------
    /// The first object active in the hierarchy with exactly this name, in scene order, or nullptr.
    GameObject* find(std::string_view name) const;
    /// The first / every object active in the hierarchy with this tag, in scene order.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// The first component of type T on the object `find(name)` gives, or nullptr.
    template <class T> T* findComponentOn(std::string_view name) const;
    /// The first / every component of type T on objects active in the hierarchy (or on every scene object).
    template <class T> T* findComponent() const;
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const;
    /// A deep copy at the original's own world pose, at the top level.
    GameObject* instantiate(const GameObject& original) const;
    /// A deep copy at a world position and rotation, optionally under a parent.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr) const;
    /// A deep copy under `parent`, keeping the original's world pose or its local values.
    GameObject* instantiate(const GameObject& original, Transform* parent, bool keepWorldPose) const;
    /// Destroys at the end of the frame, or `delay` game seconds later; an absent target is a no-op.
    void destroy(GameObject* object, double delay = 0) const;
    void destroy(Component* component, double delay = 0) const;
    /// A new object outside the scene: no find, frame hook, listing or dump sees it and no scene keeps it
    /// (helpers such as a mirror camera). Its owner gives it back with releaseHiddenObject.
    GameObject* createHiddenObject(std::string name) const;
    /// Frees an object createHiddenObject made, at once and without hooks; anything else is left alone.
    void releaseHiddenObject(GameObject* object) const;
    /// Loads a scene by name after the current frame.
    void loadScene(std::string name) const;
    /// The name of the scene that is running.
    const std::string& activeSceneName() const;

    // ---- the platform's services, reached through the world --------------------------------------------
    Time& time() const { return *time_; }
    Random& random() const;
    Log& log() const;
    SettingsStore& settings() const;
    AppServices& app() const;
    Input& input() const;
    Physics& physics() const;
    Renderer& renderer() const;
    Audio& audio() const;

    /// Destroys this component's object at the end of the frame (or `delay` game seconds later).
    void destroyObject(double delay = 0);

protected:
    // Life-cycle hooks; a class overrides the ones it uses.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onCollisionStay(const Contact&) {}
    virtual void onCollisionExit(const Contact&) {}

private:
    std::string_view opName(const MemberKey& key) const;
    template <class F>
        requires std::is_member_function_pointer_v<F> std::string_view opName(F fn)
    const { return opName(MemberKey::of(fn)); }
    using TypeTest = bool (*)(const Component&);
    /// Scene objects in order, inactive ones included (the finds above filter them).
    const std::vector<GameObject*>& sceneObjects() const;
    static std::vector<Component*> componentsWhere(const std::vector<GameObject*>& objects, TypeTest test,
                                                   bool includeInactive, bool firstOnly);
    template <class T> static bool isA(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }

    friend class World;
    friend class GameObject;
    friend SlotId detail::slotOf(const Component&);
    friend World* detail::worldOf(const Component&);

    // The world is reached through the object; the transform and the clock, which nearly every hook asks
    // for, are held here, so that asking costs no call and the fields of a small class still share the line.
    GameObject* object_ = nullptr;
    Transform* transform_ = nullptr;
    Time* time_ = nullptr;
    const ClassInfo* info_ = nullptr;
    SlotId id_;
    bool enabled_ = true;
    bool created_ = false; // created hook has run
    bool live_ = false;    // enabled hook ran and no disabled hook since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool tornDown_ = false; // its destruction's hooks have run (or it is going without them)
};

namespace detail {
/// Names T's hooks from a class below it, where even protected overrides can be named: a hook T does not
/// override is still Component's own.
template <class T> struct HookProbe : T {
    static constexpr std::uint32_t mask() {
        using Plain = void (Component::*)();
        using OnContact = void (Component::*)(const Contact&);
        std::uint32_t m = 0;
        if (!std::is_same_v<decltype(&HookProbe::onPhysicsStep), Plain>) m |= kHookPhysicsStep;
        if (!std::is_same_v<decltype(&HookProbe::onFrame), Plain>) m |= kHookFrame;
        if (!std::is_same_v<decltype(&HookProbe::onTriggerEnter), OnContact> ||
            !std::is_same_v<decltype(&HookProbe::onTriggerStay), OnContact> ||
            !std::is_same_v<decltype(&HookProbe::onTriggerExit), OnContact> ||
            !std::is_same_v<decltype(&HookProbe::onCollisionEnter), OnContact> ||
            !std::is_same_v<decltype(&HookProbe::onCollisionStay), OnContact> ||
            !std::is_same_v<decltype(&HookProbe::onCollisionExit), OnContact>)
            m |= kHookContacts;
        return m;
    }
};
} // namespace detail

template <class T> std::uint32_t overriddenHooks() {
    if constexpr (std::is_final_v<T>) return kAllHooks;
    else return detail::HookProbe<T>::mask();
}

template <class T> T* Component::findComponent() const {
    auto found = componentsWhere(sceneObjects(), &isA<T>, false, true);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}
template <class T> std::vector<T*> Component::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : componentsWhere(sceneObjects(), &isA<T>, includeInactive, false))
        out.push_back(static_cast<T*>(c));
    return out;
}
template <class T> T* Component::findComponentOn(std::string_view name) const {
    GameObject* o = find(name);
    if (!o) return nullptr;
    auto found = componentsWhere({o}, &isA<T>, true, true);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

} // namespace plat
