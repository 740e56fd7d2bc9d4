// The base of every behaviour attached to a scene object: life-cycle hooks, delayed calls, timed sequences.
#pragma once

#include "platform/Contact.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

#include <string>
#include <string_view>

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

class Component {
public:
    Component() = default;
    /// Copies carry the enabled flag and the values of the class; never the identity or life-cycle state.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const { return *world_; }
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

    // ---- timed sequences -------------------------------------------------------------------------------
    /// Runs the sequence up to its first wait and returns its handle; on an inactive object it logs a warning.
    SequenceHandle startSequence(Sequence seq);
    /// Stops one sequence (a sequence may stop itself).
    void stopSequence(SequenceHandle h);
    /// Stops every sequence of this component.
    void stopAllSequences();
    /// Whether the sequence is still running.
    bool isRunning(SequenceHandle h) const;

    // ---- the platform's services, reached through the world --------------------------------------------
    Time& time() const;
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
    friend class World;
    friend class GameObject;
    friend SlotId detail::slotOf(const Component&);
    friend World* detail::worldOf(const Component&);

    World* world_ = nullptr;
    GameObject* object_ = nullptr;
    const ClassInfo* info_ = nullptr;
    SlotId id_;
    bool enabled_ = true;
    bool created_ = false;   // created hook has run
    bool live_ = false;      // enabled hook ran and no disabled hook since
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

} // namespace plat
