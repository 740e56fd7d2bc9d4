// The world's handles, construction and services, and the Component calls that go through the world.
//
// Its other jobs live beside it: WorldObjects.cpp (objects, finds, copies), WorldLifecycle.cpp (hooks,
// activation, destruction), WorldScheduler.cpp (delayed calls and sequences), WorldFrame.cpp (the frame loop).
#include "platform/World.h"

#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneLibrary.h"
#include "platform/Settings.h"
#include "platform/backend/null/AppNull.h"
#include "platform/backend/null/AudioNull.h"
#include "platform/backend/null/PhysicsNull.h"
#include "platform/backend/null/RendererNull.h"
#include "platform/backend/null/SettingsMemory.h"

#include <exception>

namespace plat {

// ---- handles ----------------------------------------------------------------------------------------------

namespace detail {
// An id is looked up in the world on each call; nothing is cached here.
GameObject* resolveObject(const World* w, SlotId id) { return w->resolveObject(id); }
Component* resolveComponent(const World* w, SlotId id) { return w->resolveComponent(id); }
Transform* transformOf(GameObject* o) { return &o->transform(); }
World* worldOf(const GameObject& o) { return o.world_; }
// A component has its world only through its object, so the object must be set.
World* worldOf(const Component& c) { return &c.object_->world(); }
SlotId slotOf(const GameObject& o) { return o.id_; }
SlotId slotOf(const Component& c) { return c.id_; }
GameObject* objectOfTransform(const Transform& t) { return &t.gameObject(); }
void scheduleWait(World* w, std::uint64_t id, double seconds, bool oneFrame) {
    // The world is a precondition, checked only in builds with assertions on; the next line uses
    // it regardless.
    assert(w && "a sequence waited without being started by Component::startSequence");
    w->scheduleWait(id, seconds, oneFrame);
}
} // namespace detail

// ---- construction and services ------------------------------------------------------------------------

World::World(const TypeRegistry& types, Log& log)
    : types_(types), log_(log), random_(std::make_unique<Random>(1)),
      settings_(std::make_unique<SettingsMemory>(log)), app_(std::make_unique<AppNull>(log)),
      input_(std::make_unique<Input>()), physics_(std::make_unique<NullPhysics>()),
      renderer_(std::make_unique<NullRenderer>()), audio_(std::make_unique<NullAudio>()),
      scenes_(std::make_unique<SceneLibrary>()) {}

// The scene is torn down in the destructor's body, while the services still exist as members, so
// code that runs during the teardown can still reach them. Templates are not part of the scene and
// are released separately.
World::~World() {
    destroyScene();
    for (auto& [name, t] : templates_) (void)name, releaseObject(*t);
    templates_.clear();
}

// Each of these setters destroys the service it replaces at once, so references obtained earlier
// must not be used afterwards. The world takes ownership, and a null pointer would leave it
// without that service.
void World::setRandom(std::unique_ptr<Random> r) { random_ = std::move(r); }
void World::setSettings(std::unique_ptr<SettingsStore> s) { settings_ = std::move(s); }
void World::setApp(std::unique_ptr<AppServices> a) { app_ = std::move(a); }
void World::setInput(std::unique_ptr<Input> i) { input_ = std::move(i); }
void World::setPhysics(std::unique_ptr<Physics> p) { physics_ = std::move(p); }
void World::setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }
void World::setAudio(std::unique_ptr<Audio> a) { audio_ = std::move(a); }
void World::setSceneLibrary(std::unique_ptr<SceneLibrary> lib) { scenes_ = std::move(lib); }
// The work stays registered after it has run, so whatever it captures must stay valid for as long
// as the phase may run.
void World::addSystem(FramePhase phase, std::function<void()> work) { systems_.emplace(phase, std::move(work)); }

void World::runSystems(FramePhase phase) {
    // A phase with no work gives an empty range, and the loop does nothing.
    auto [b, e] = systems_.equal_range(phase);
    for (auto it = b; it != e; ++it) {
        // The try stands inside the loop so that one failing piece of work is logged and the rest
        // of the phase still runs. Exceptions not derived from std::exception pass through to the
        // caller.
        try {
            it->second();
        } catch (const std::exception& ex) {
            log_.exception(ex.what());
        }
    }
}


// ---- Component ------------------------------------------------------------------------------------------

World& Component::world() const { return object_->world(); }
void Component::setEnabled(bool on) {
    // Setting the same value again must not notify the world a second time.
    if (enabled_ == on) return;
    // Stored before the world is told, so anything it calls in response already sees the new
    // value.
    enabled_ = on;
    world().componentEnabledChanged(*this);
}
// The component's own switch is not enough: it must also be live, not destroyed, and on an object
// whose whole chain of parents is active. UiSystem uses this to drop a held joystick or a focused
// field.
bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && live_ && object_->activeInHierarchy(); }
// The period of -1 marks a call that happens once.
void Component::callLater(std::string_view op, double delay) { world().scheduleCall(*this, op, delay, -1); }
void Component::callRepeating(std::string_view op, double first, double period) {
    // Raising a negative period to 0 keeps it from being taken for the mark of a single call: a
    // period of -5 is passed on as 0.
    world().scheduleCall(*this, op, first, std::max(0.0, period));
}
void Component::cancelCalls(std::string_view op) { world().cancelCalls(*this, op, false); }
// The flag, not the name, asks for all of this component's calls.
void Component::cancelAllCalls() { world().cancelCalls(*this, {}, true); }
bool Component::isCallPending(std::string_view op) const { return world().isCallPending(*this, op); }
bool Component::callOperation(std::string_view op, const OpArg& arg) { return world().callOperation(*this, op, arg); }
// The sequence is moved into the world and tied to this component, which is how stopAllSequences
// can find it later.
SequenceHandle Component::startSequence(Sequence seq) { return world().startSequence(*this, std::move(seq)); }
// The handle alone picks the sequence; the component is not passed along.
void Component::stopSequence(SequenceHandle h) { world().stopSequence(h); }
void Component::stopAllSequences() { world().stopSequencesOf(*this); }
bool Component::isRunning(SequenceHandle h) const { return world().isRunning(h); }
// This and the service calls after it ask the world each time and keep nothing, so a service
// replaced through a World setter is picked up by the next call.
Random& Component::random() const { return world().random(); }
Log& Component::log() const { return world().log(); }
SettingsStore& Component::settings() const { return world().settings(); }
AppServices& Component::app() const { return world().app(); }
Input& Component::input() const { return world().input(); }
Physics& Component::physics() const { return world().physics(); }
Renderer& Component::renderer() const { return world().renderer(); }
Audio& Component::audio() const { return world().audio(); }
// Destroys the whole object this component sits on, not just the component.
void Component::destroyObject(double delay) { world().destroy(object_, delay); }

} // namespace plat
