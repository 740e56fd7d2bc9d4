// The running game: the scene's objects and templates, the frame loop, delayed calls, sequences and services.
//
// Sections: services; objects and finds; copies and destruction; scene loading; the frame loop; internals.
#pragma once

#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/Time.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace plat {

class Random;
class Log;
class SettingsStore;
class AppServices;
class Input;
class Physics;
class Renderer;
class Audio;
class SceneLibrary;

/// The contact hooks a physics backend delivers.
enum class ContactEvent { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

/// Points in the frame where platform systems (user interface, animation, particles) do their work.
enum class FramePhase {
    AfterInput,       ///< after input is read, before the physics steps
    BeforeSimulation, ///< in each physics step, after the physics-step hooks, before the simulation
    AfterFrameHooks,  ///< after the frame hooks, before the delayed calls
    BeforeRender,     ///< after end-of-frame destruction, before rendering
};

class World {
public:
    World(const TypeRegistry& types, Log& log);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- services -------------------------------------------------------------------------------------
    const TypeRegistry& types() const { return types_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return *random_; }
    Log& log() const { return log_; }
    SettingsStore& settings() { return *settings_; }
    AppServices& app() { return *app_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    Renderer& renderer() { return *renderer_; }
    Audio& audio() { return *audio_; }
    void setRandom(std::unique_ptr<Random> r);
    void setSettings(std::unique_ptr<SettingsStore> s);
    void setApp(std::unique_ptr<AppServices> a);
    void setInput(std::unique_ptr<Input> i);
    void setPhysics(std::unique_ptr<Physics> p);
    void setRenderer(std::unique_ptr<Renderer> r);
    void setAudio(std::unique_ptr<Audio> a);
    /// Registers work a platform system does at a point of every frame.
    void addSystem(FramePhase phase, std::function<void()> work);

    // ---- objects and finds ----------------------------------------------------------------------------
    /// A new active object at the top level (or under `parent`, keeping local values of identity).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// The first object active in the hierarchy with exactly this name, in scene order.
    GameObject* find(std::string_view name) const;
    /// The first / all objects active in the hierarchy with this tag, in scene order.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Components of type T on objects active in the hierarchy (or all scene objects), in scene order.
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* o : sceneObjects())
            if (includeInactive || o->activeInHierarchy())
                for (T* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    template <class T> T* findComponent() const {
        for (GameObject* o : sceneObjects())
            if (o->activeInHierarchy())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    /// The first component of type T on the object `find(name)` gives, or nullptr.
    template <class T> T* findComponentOn(std::string_view name) const {
        GameObject* o = find(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// Every scene object, inactive ones included, in scene order (roots in load order, depth first).
    const std::vector<GameObject*>& sceneObjects() const;
    /// The top-level objects in load order (a deque, so that a scene change takes them off the front cheaply).
    const std::deque<GameObject*>& roots() const { return roots_; }
    /// A template of the loaded scene by name, or nullptr.
    GameObject* findTemplate(std::string_view name) const;

    // ---- copies and destruction -----------------------------------------------------------------------
    /// A deep copy at the original's own world pose (templates: their own local pose), at the top level.
    GameObject* instantiate(const GameObject& original);
    /// A deep copy at a world position and rotation, optionally under a parent.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    /// A deep copy under `parent`, keeping the original's world pose or its local values.
    GameObject* instantiate(const GameObject& original, Transform* parent, bool keepWorldPose);
    /// Destroys at the end of the frame, or `delay` game seconds later; an absent target is a no-op.
    void destroy(GameObject* object, double delay = 0);
    void destroy(Component* component, double delay = 0);

    // ---- scene loading --------------------------------------------------------------------------------
    void setSceneLibrary(std::unique_ptr<SceneLibrary> lib);
    SceneLibrary& sceneLibrary() { return *scenes_; }
    /// Loads a scene now, replacing the current one; on a bad file logs one error, keeps the current scene
    /// and returns false with the message in `error`.
    bool loadScene(std::string_view nameOrPath, std::string* error = nullptr);
    /// Asks for a scene load that takes effect after the current frame.
    void requestLoad(std::string name);
    const std::string& activeSceneName() const { return sceneName_; }

    // ---- the frame loop -------------------------------------------------------------------------------
    /// Runs one frame of `realSeconds` (the unscaled frame time).
    void frame(double realSeconds);
    /// Wall-clock seconds spent so far in physics simulation, in rendering and in everything else.
    struct Timings {
        double physics = 0, render = 0, total = 0;
    };
    const Timings& timings() const { return timings_; }
    /// Delivers a contact hook to the components of `target` (enabled or not) while it is active.
    void deliverContact(GameObject& target, ContactEvent event, const Contact& contact);
    /// The components of `target` that deliverContact would hand a contact to now, in their order: writes up to
    /// `room` of them to `out` and returns how many there are. The list holds while the structure version does.
    std::size_t contactAnswerers(const GameObject& target, SlotId* out, std::size_t room) const;
    /// deliverContact to a list contactAnswerers gave at the current structure version (all of it).
    void deliverContactTo(GameObject& target, ContactEvent event, const Contact& contact, const SlotId* answerers,
                          std::size_t count);
    /// Calls a named operation on a component (buttons, animation events); logs an error when unknown.
    bool callOperation(Component& c, std::string_view op, const OpArg& arg = {});

    // ---- building (the scene loader and tests) --------------------------------------------------------
    /// An object outside the scene, for a load being built or a template; `attachRoots` puts it in the scene.
    GameObject& createDetached(std::string name);
    /// Puts built objects into the scene and runs their created and enabled hooks in scene order.
    void attachRoots(const std::vector<GameObject*>& roots);
    /// Frees objects that never joined the scene (a refused load) without running any hook.
    void discardDetached(GameObject* root);
    void addTemplate(GameObject* root);
    /// Adds a component without running hooks (the object is detached).
    Component& addComponentDetached(GameObject& object, const ClassInfo& info);
    /// Takes a component off a detached object without running any hook (a template override's removal).
    void removeComponentDetached(Component& c);
    /// Any change of the hierarchy the scene order cannot follow step by step (a load, a new component).
    void markStructureChanged() {
        ++structureVersion_;
        orderStale_ = true;
        ++tagEpoch_;
    }
    /// An object was given a new parent (or none): it and its subtree now hang where they hang.
    void noteReparented(GameObject& object);
    /// An object's tag changed from or to this one.
    void noteTagChanged(std::string_view tag) const;
    /// Goes up with every change of which objects and components the scene holds and where.
    std::uint64_t structureVersion() const { return structureVersion_; }
    /// Goes up with every write of a transform's local values (position, rotation or scale).
    std::uint64_t transformWrites() const { return transformWrites_; }
    void noteTransformWrite() { ++transformWrites_; }

    // ---- internals used by components and handles -----------------------------------------------------
    GameObject* resolveObject(SlotId id) const {
        if (id.index >= objects_.size()) return nullptr;
        const ObjectSlot& s = objects_[id.index];
        return (s.generation == id.generation && s.object) ? s.object.get() : nullptr;
    }
    Component* resolveComponent(SlotId id) const {
        if (id.index >= components_.size()) return nullptr;
        const ComponentSlot& s = components_[id.index];
        return s.generation == id.generation ? s.component : nullptr;
    }
    /// Every scene component of type T, inactive and disabled ones included, in scene order; kept until the
    /// scene's structure changes (the camera listings ask every frame).
    template <class T> const std::vector<Component*>& sceneComponentsOf() const {
        return sceneComponentsOf(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    const std::vector<Component*>& sceneComponentsOf(std::type_index type, bool (*isA)(const Component&)) const;
    void activationChanged(GameObject& object, bool nowActive);
    void componentEnabledChanged(Component& c);
    Component& addComponentTo(GameObject& object, const ClassInfo& info);
    void scheduleCall(Component& owner, std::string_view op, double delay, double period);
    void cancelCalls(const Component& owner, std::string_view op, bool all);
    bool isCallPending(const Component& owner, std::string_view op) const;
    SequenceHandle startSequence(Component& owner, Sequence seq);
    void stopSequence(SequenceHandle h);
    void stopSequencesOf(const Component& owner);
    bool isRunning(SequenceHandle h) const;
    void scheduleWait(std::uint64_t id, double seconds, bool oneFrame);

private:
    friend class Transform;
    // Time comparisons forgive the rounding of summed frame times, so a wait lands on the frame where it is due.
    static constexpr double kTimeEpsilon = 1e-7;
    static constexpr double kMaxFrameTime = 1.0 / 3.0;

    void attachRoot(GameObject& o);
    void detachRoot(GameObject& o);
    /// Takes a top-level object out of the roots; the search starts at the front, where a scene change takes them.
    void eraseRoot(GameObject& o);

    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        std::uint32_t generation = 1;
    };
    struct DelayedCall {
        Ref<Component> owner;
        std::string op;
        double due;
        double period; // < 0: once
        std::int64_t frame;
        double scheduledAt;
        bool zeroDelay;
        std::uint64_t order;
    };
    struct SequenceEntry {
        Ref<Component> owner;
        Sequence::Handle handle;
        double due = 0;
        std::int64_t frame = 0;
        double scheduledAt = 0;
        bool oneFrame = true;
        bool zeroDelay = true;
        bool running = false;
        bool stopped = false;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    bool isDue(double due, std::int64_t frame, double scheduledAt, bool zeroDelay) const;
    void runHook(Component& c, void (Component::*hook)());
    /// Calls a contact hook on each listed component still there whose object is active.
    void runContactHooks(const SlotId* ids, std::size_t count, ContactEvent event, const Contact& contact);
    /// The created hook of a component that has not had it.
    void runCreated(Component& c);
    /// The enabled hook (and a queued start) of a created, enabled component on an active object.
    void runEnabled(Component& c);
    /// Created hooks of an object's components, then their enabled hooks; false when a hook hid the object.
    bool bringUp(GameObject& o);
    /// Disabled and destroyed hooks of a component, with its pending calls and sequences cancelled.
    void tearDown(Component& c);
    /// Puts a fresh copy in the scene (under `parent` or at the top level) and brings it up.
    GameObject* placeCopy(GameObject& root, Transform* parent, const Vec3* position, const Quat* rotation);
    void activate(GameObject& o);
    void deactivate(GameObject& o);
    void queueStart(Component& c);
    void runDueStarts();
    void runStepHooks();
    void runFrameHooks();
    void runDueCalls();
    void runDueSequences();
    void resumeSequence(std::uint64_t id);
    void finishSequence(std::map<std::uint64_t, SequenceEntry>::iterator it);
    void processDestroys();
    void destroyNow(GameObject& o);
    /// Appends a subtree's objects to `tree` in scene order (the root first, depth first).
    static void collectTree(GameObject& root, std::vector<Ref<GameObject>>& tree);
    /// Frees a destroyed object after its hooks (`torn`: the objects whose hooks ran, when more than it).
    void finishDestroy(GameObject& o, const std::vector<Ref<GameObject>>& torn);
    static bool isInTree(const GameObject& g, const GameObject& root);
    /// Takes an object off its parent or the roots and frees it with its subtree.
    void unlinkAndRelease(GameObject& o);
    void destroyComponentNow(Component& c);
    void releaseObject(GameObject& o);
    void destroyScene();
    void processSceneRequest();
    void runSystems(FramePhase phase);
    GameObject& newObject(std::string name);
    /// Gives a new component a slot and puts it on `o` (no hooks).
    Component& adoptComponent(GameObject& o, std::unique_ptr<Component> c, const ClassInfo& info);
    GameObject* copyTree(const GameObject& original);
    /// The components whose classes override the physics-step and the frame hook, in scene order.
    /// The pointers are only read ahead of time (so memory is fetched early); the slot says whether it lives.
    struct HookEntry {
        Component* component;
        GameObject* object;
        SlotId id;
    };
    struct HookLists {
        std::vector<HookEntry> step, frame;
    };
    std::shared_ptr<const HookLists> hookLists() const;
    template <void (Component::*Hook)()> void runHookList(const std::vector<HookEntry>& list);

    // The scene order and the hook lists follow the common changes step by step, so that a scene where
    // things come and go every frame does not walk its whole hierarchy each time: a new subtree (a copy, a
    // created object) goes in at its place, and destroyed objects are swept out at the next read. Anything
    // else (moves, new or removed components on scene objects, a load) has them built afresh.
    /// Per object in scene order: its slot and how many of its components are in each hook list.
    struct OrderEntry {
        SlotId id;
        std::uint32_t steps, frames;
    };
    /// A subtree joined the scene where it now hangs.
    void noteSubtreeAdded(GameObject& root);
    /// Objects or components left the scene and were freed.
    void noteFreed() {
        ++structureVersion_;
        ++freedVersion_;
        sweepPending_ = true;
    }
    /// An object gained a component.
    void noteComponentAdded(GameObject& o);
    /// Takes a moved subtree out of the order where it stood and puts it in where it now hangs; false when
    /// either place cannot be told.
    bool moveSubtree(GameObject& root) const;
    /// Brings the scene order and the hook lists up to date.
    void refreshOrder() const;
    void rebuildOrder() const;
    void sweepOrder() const;
    /// Puts a subtree that joined the scene into the order; false when its place cannot be told.
    bool insertSubtree(GameObject& root) const;
    /// Gathers an object's hook entries afresh, in place.
    void recollectHooks(GameObject& o) const;
    /// Adds an object's hook entries to `lists` and returns its order entry.
    static OrderEntry collectHooks(GameObject& o, HookLists& lists);
    /// Appends a subtree in scene order: its objects, their order entries and their hook entries.
    void appendSubtree(GameObject& root, std::vector<GameObject*>& objects, std::vector<OrderEntry>& entries,
                       HookLists& lists) const;
    /// Where the hook entries of the object at `at` in scene order start in the step and frame lists.
    std::pair<std::size_t, std::size_t> hookOffsets(std::size_t at) const;
    /// The hook lists, copied first when a running loop still holds them.
    HookLists& writableHookLists() const;

    const TypeRegistry& types_;
    Log& log_;
    Time time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SceneLibrary> scenes_;
    std::multimap<FramePhase, std::function<void()>> systems_;

    std::vector<ObjectSlot> objects_;
    std::vector<std::uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<std::uint32_t> freeComponents_;
    std::deque<GameObject*> roots_;
    std::map<std::string, GameObject*, std::less<>> templates_;
    std::string sceneName_;
    std::string pendingScene_;
    bool loadPending_ = false;

    std::uint64_t structureVersion_ = 1;
    std::uint64_t transformWrites_ = 0;
    mutable bool orderStale_ = true, sweepPending_ = false;
    mutable std::vector<GameObject*> order_;
    mutable std::vector<OrderEntry> orderEntries_;  // beside order_
    mutable std::vector<SlotId> addedPending_;      // subtree roots in the order they joined
    mutable std::vector<SlotId> gainedPending_;     // objects that gained components
    mutable std::vector<GameObject*> walkScratch_;
    mutable std::shared_ptr<HookLists> hookLists_;
    mutable std::uint32_t movesSinceRead_ = 0;
    // The scene objects of each tag asked for, inactive ones included, in scene order. A list is kept while
    // no object of its tag joins, moves or changes tag (the order of the others among themselves stays);
    // destroyed objects are dropped as it is read. A load or a change the order cannot follow renews them all.
    struct TagList {
        std::uint64_t epoch = 0;        // valid while it equals tagEpoch_
        std::uint64_t freedVersion = 0; // destroyed objects dropped up to here
        std::vector<SlotId> objects;
    };
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, TagList, TagHash, std::equal_to<>> tagLists_;
    mutable std::uint64_t tagEpoch_ = 1;
    /// The list of a tag, made afresh from the scene order when it is not valid.
    TagList& tagList(std::string_view tag) const;
    /// Drops the tag lists and component listings a subtree's objects and components belong to.
    void forgetListsIn(GameObject& root) const;
    /// Drops the component listings a component of this object belongs to.
    void forgetListingsOf(const GameObject& o) const;
    // Kept like the tag lists: while no component of the type joins or moves (see tagLists_).
    struct TypeCache {
        bool (*isA)(const Component&) = nullptr;
        std::uint64_t epoch = 0;        // valid while it equals tagEpoch_
        std::uint64_t freedVersion = 0; // destroyed components dropped up to here
        std::vector<Component*> components;
        std::vector<SlotId> ids; // beside components
    };
    mutable std::unordered_map<std::type_index, TypeCache> typeCaches_;
    std::uint64_t freedVersion_ = 0;

    std::vector<Ref<Component>> pendingStarts_;
    std::vector<DelayedCall> calls_;
    std::uint64_t callOrder_ = 0;
    std::map<std::uint64_t, SequenceEntry> sequences_;
    std::uint64_t nextSequence_ = 1;
    std::vector<PendingDestroy> destroys_;
    Timings timings_;
};

} // namespace plat
