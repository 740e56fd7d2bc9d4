// The world: object tables, life cycle, the frame loop, delayed calls, sequences and destruction.
//
// Sections: handles; construction and services; objects; life cycle; copies; destruction; delayed calls;
// sequences; the frame loop.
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
#include "platform/backend/null/SettingsMemory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <unordered_map>

namespace plat {

namespace {
// Time comparisons forgive the rounding of summed frame times, so a wait lands on the frame where it is due.
constexpr double kTimeEpsilon = 1e-7;
constexpr double kMaxFrameTime = 1.0 / 3.0;
} // namespace

// ---- handles ----------------------------------------------------------------------------------------------

namespace detail {
GameObject* resolveObject(const World* w, SlotId id) { return w->resolveObject(id); }
Component* resolveComponent(const World* w, SlotId id) { return w->resolveComponent(id); }
Transform* transformOf(GameObject* o) { return &o->transform(); }
World* worldOf(const GameObject& o) { return o.world_; }
World* worldOf(const Component& c) { return c.world_; }
SlotId slotOf(const GameObject& o) { return o.id_; }
SlotId slotOf(const Component& c) { return c.id_; }
GameObject* objectOfTransform(const Transform& t) { return &t.gameObject(); }
void scheduleWait(World* w, std::uint64_t id, double seconds, bool oneFrame) {
    assert(w && "a sequence waited without being started by Component::startSequence");
    w->scheduleWait(id, seconds, oneFrame);
}
} // namespace detail

GameObject* World::resolveObject(SlotId id) const {
    if (id.index >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[id.index];
    return (s.generation == id.generation && s.object) ? s.object.get() : nullptr;
}

Component* World::resolveComponent(SlotId id) const {
    if (id.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[id.index];
    return s.generation == id.generation ? s.component : nullptr;
}

// ---- construction and services ------------------------------------------------------------------------

World::World(const TypeRegistry& types, Log& log)
    : types_(types), log_(log), random_(std::make_unique<Random>(1)),
      settings_(std::make_unique<SettingsMemory>(log)), app_(std::make_unique<AppNull>(log)),
      input_(std::make_unique<Input>()), physics_(std::make_unique<NullPhysics>()),
      renderer_(std::make_unique<NullRenderer>()), audio_(std::make_unique<NullAudio>()),
      scenes_(std::make_unique<SceneLibrary>()) {}

World::~World() {
    destroyScene();
    for (auto& [name, t] : templates_) (void)name, releaseObject(*t);
    templates_.clear();
}

void World::setRandom(std::unique_ptr<Random> r) { random_ = std::move(r); }
void World::setSettings(std::unique_ptr<SettingsStore> s) { settings_ = std::move(s); }
void World::setApp(std::unique_ptr<AppServices> a) { app_ = std::move(a); }
void World::setInput(std::unique_ptr<Input> i) { input_ = std::move(i); }
void World::setPhysics(std::unique_ptr<Physics> p) { physics_ = std::move(p); }
void World::setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }
void World::setAudio(std::unique_ptr<Audio> a) { audio_ = std::move(a); }
void World::setSceneLibrary(std::unique_ptr<SceneLibrary> lib) { scenes_ = std::move(lib); }
void World::addSystem(FramePhase phase, std::function<void()> work) { systems_.emplace(phase, std::move(work)); }

void World::runSystems(FramePhase phase) {
    auto [b, e] = systems_.equal_range(phase);
    for (auto it = b; it != e; ++it) {
        try {
            it->second();
        } catch (const std::exception& ex) {
            log_.exception(ex.what());
        }
    }
}

// ---- objects --------------------------------------------------------------------------------------------

GameObject& World::newObject(std::string name) {
    std::uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objects_.size());
        objects_.push_back({});
    }
    ObjectSlot& slot = objects_[index];
    slot.object.reset(new GameObject()); // the constructor is private to the world
    GameObject& o = *slot.object;
    o.world_ = this;
    o.id_ = {index, slot.generation};
    o.name_ = std::move(name);
    o.transform_.object_ = &o;
    return o;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& o = newObject(std::move(name));
    if (parent) {
        o.parent_ = &parent->gameObject();
        o.parent_->children_.push_back(&o);
        setSceneFlags(o, o.parent_->inScene_, o.parent_->template_);
    } else {
        o.inScene_ = true;
        roots_.push_back(&o);
    }
    markStructureChanged();
    return o;
}

GameObject& World::createDetached(std::string name) { return newObject(std::move(name)); }

void World::attachRoot(GameObject& o) {
    roots_.push_back(&o);
    setSceneFlags(o, true, false);
    markStructureChanged();
}

void World::detachRoot(GameObject& o) {
    std::erase(roots_, &o);
    markStructureChanged();
}

void World::addTemplate(GameObject* root) {
    setSceneFlags(*root, false, true);
    auto it = templates_.find(root->name());
    if (it != templates_.end()) {
        log_.warning("Template '" + root->name() + "' declared twice; the last one is kept");
        releaseObject(*it->second);
        templates_.erase(it);
    }
    templates_.emplace(root->name(), root);
}

GameObject* World::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

const std::vector<GameObject*>& World::sceneObjects() const {
    if (orderVersion_ != structureVersion_) {
        order_.clear();
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            order_.push_back(o);
            for (GameObject* c : o->children_) walk(c);
        };
        for (GameObject* r : roots_) walk(r);
        orderVersion_ = structureVersion_;
    }
    return order_;
}

const std::vector<Ref<Component>>& World::componentOrder() const {
    if (!componentOrder_ || componentOrderVersion_ != structureVersion_) {
        // A fresh vector, so that a loop holding the old one is not disturbed by a change mid-loop.
        auto list = std::make_shared<std::vector<Ref<Component>>>();
        for (GameObject* o : sceneObjects())
            for (auto& c : o->components_) list->push_back(Ref<Component>(c.get()));
        componentOrder_ = std::move(list);
        componentOrderVersion_ = structureVersion_;
    }
    return *componentOrder_;
}

GameObject* World::find(std::string_view name) const {
    for (GameObject* o : sceneObjects())
        if (o->name_ == name && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (GameObject* o : sceneObjects())
        if (o->tag_ == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : sceneObjects())
        if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

Component& World::addComponentDetached(GameObject& o, const ClassInfo& info) {
    Component& c = adoptComponent(o, info.create(), info);
    markStructureChanged();
    return c;
}

void World::removeComponentDetached(Component& c) {
    c.destroyed_ = true;
    ComponentSlot& slot = components_[c.id_.index];
    slot.component = nullptr;
    ++slot.generation;
    freeComponents_.push_back(c.id_.index);
    auto& list = c.object_->components_;
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    markStructureChanged();
}

Component& World::adoptComponent(GameObject& o, std::unique_ptr<Component> c, const ClassInfo& info) {
    std::uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(components_.size());
        components_.push_back({});
    }
    ComponentSlot& slot = components_[index];
    slot.component = c.get();
    c->world_ = this;
    c->object_ = &o;
    c->info_ = &info;
    c->id_ = {index, slot.generation};
    Component& ref = *c;
    o.components_.push_back(std::move(c));
    return ref;
}

Component& World::addComponentTo(GameObject& o, const ClassInfo& info) {
    Component& c = addComponentDetached(o, info);
    if (o.activeInHierarchy()) {
        c.created_ = true;
        runHook(c, &Component::onCreate);
        if (c.enabled_ && o.activeInHierarchy() && !c.live_) {
            c.live_ = true;
            runHook(c, &Component::onEnable);
            queueStart(c);
        }
    }
    return c;
}

// ---- life cycle -----------------------------------------------------------------------------------------

void World::runHook(Component& c, void (Component::*hook)()) {
    try {
        (c.*hook)();
    } catch (const std::exception& ex) {
        log_.exception(std::string(c.typeName()) + ": " + ex.what());
    } catch (...) {
        log_.exception(std::string(c.typeName()) + ": unknown exception");
    }
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(Ref<Component>(&c));
}

void World::runDueStarts() {
    // Starts queued by a start hook run in this same pass, in the order they became ready.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        runHook(*c, &Component::onStart);
    }
    pendingStarts_.clear();
}

void World::activate(GameObject& o) {
    // Created hooks of this object's components, then their enabled hooks, then the children's.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy()) return;
        Component& c = *o.components_[i];
        if (!c.created_ && !c.destroyed_) {
            c.created_ = true;
            runHook(c, &Component::onCreate);
        }
    }
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy()) return;
        Component& c = *o.components_[i];
        if (c.created_ && c.enabled_ && !c.live_ && !c.destroyed_) {
            c.live_ = true;
            runHook(c, &Component::onEnable);
            queueStart(c);
        }
    }
    auto children = o.children_;
    for (GameObject* ch : children)
        if (resolveObject(ch->id_) == ch && ch->activeInHierarchy()) activate(*ch);
}

void World::deactivate(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        stopSequencesOf(c);
        if (c.live_) {
            c.live_ = false;
            runHook(c, &Component::onDisable);
        }
    }
    auto children = o.children_;
    for (GameObject* ch : children)
        if (resolveObject(ch->id_) == ch && ch->active_) deactivate(*ch);
}

void World::activationChanged(GameObject& o, bool nowActive) {
    if (nowActive) activate(o);
    else deactivate(o);
}

void World::componentEnabledChanged(Component& c) {
    if (!c.object_->activeInHierarchy() || c.destroyed_) return;
    if (c.enabled_ && !c.live_) {
        if (!c.created_) {
            c.created_ = true;
            runHook(c, &Component::onCreate);
        }
        if (!c.enabled_ || c.live_) return;
        c.live_ = true;
        runHook(c, &Component::onEnable);
        queueStart(c);
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        runHook(c, &Component::onDisable);
    }
}

void World::attachRoots(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) {
        roots_.push_back(r);
        setSceneFlags(*r, true, false);
    }
    markStructureChanged();
    // For each object in scene order: created hooks, then enabled hooks. A hook may hide later objects.
    std::vector<Ref<GameObject>> order;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        order.emplace_back(o);
        for (GameObject* c : o->children_) walk(c);
    };
    for (GameObject* r : roots) walk(r);
    for (auto& ref : order) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy(); ++i) {
            Component& c = *o->components_[i];
            if (!c.created_) {
                c.created_ = true;
                runHook(c, &Component::onCreate);
            }
        }
        for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_ && c.enabled_ && !c.live_) {
                c.live_ = true;
                runHook(c, &Component::onEnable);
                queueStart(c);
            }
        }
    }
}

// ---- copies ---------------------------------------------------------------------------------------------

namespace {

using ObjectMap = std::unordered_map<const GameObject*, GameObject*>;
using ComponentMap = std::unordered_map<const Component*, Component*>;

// Points a copied reference at the copy of its target when the target was copied too.
void remapValue(const ValueType& t, void* slot, const ObjectMap& objects, const ComponentMap& comps) {
    switch (t.kind) {
    case FieldKind::GameObjectRef: {
        auto* r = static_cast<Ref<GameObject>*>(slot);
        if (auto it = objects.find(r->get()); r->get() && it != objects.end()) *r = Ref<GameObject>(it->second);
        break;
    }
    case FieldKind::TransformRef: {
        auto* r = static_cast<Ref<Transform>*>(slot);
        if (Transform* tr = r->get())
            if (auto it = objects.find(&tr->gameObject()); it != objects.end())
                *r = Ref<Transform>(&it->second->transform());
        break;
    }
    case FieldKind::ComponentRef: {
        Component* c = t.readComponent(slot);
        if (auto it = comps.find(c); c && it != comps.end()) t.assignComponent(slot, it->second);
        break;
    }
    case FieldKind::List: {
        std::size_t n = t.size(slot);
        for (std::size_t i = 0; i < n; ++i) remapValue(*t.element, t.at(slot, i), objects, comps);
        break;
    }
    default: break;
    }
}

} // namespace

GameObject* World::copyTree(const GameObject& original) {
    ObjectMap objects;
    ComponentMap comps;
    std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src, GameObject* parent) {
        GameObject& o = newObject(src.name_);
        o.tag_ = src.tag_;
        o.layer_ = src.layer_;
        o.active_ = src.active_;
        o.transform_.pos_ = src.transform_.pos_;
        o.transform_.rot_ = src.transform_.rot_;
        o.transform_.scale_ = src.transform_.scale_;
        o.parent_ = parent;
        if (parent) parent->children_.push_back(&o);
        objects[&src] = &o;
        for (auto& sc : src.components_) {
            if (sc->destroyed_) continue;
            comps[sc.get()] = &adoptComponent(o, sc->info_->clone(*sc), *sc->info_);
        }
        for (GameObject* ch : src.children_) copy(*ch, &o);
        return &o;
    };
    GameObject* root = copy(original, nullptr);
    for (auto& [src, dst] : comps) {
        for (const FieldInfo& f : dst->info_->fields)
            if (f.address) remapValue(f.type, f.address(*dst), objects, comps);
    }
    return root;
}

GameObject* World::instantiate(const GameObject& original) {
    Vec3 p = original.template_ ? original.transform_.pos_ : original.transform_.position();
    Quat r = original.template_ ? original.transform_.rot_ : original.transform_.rotation();
    return instantiate(original, p, r, nullptr);
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* root = copyTree(original);
    if (parent) {
        root->parent_ = &parent->gameObject();
        root->parent_->children_.push_back(root);
        setSceneFlags(*root, root->parent_->inScene_, root->parent_->template_);
    } else {
        roots_.push_back(root);
        setSceneFlags(*root, true, false);
    }
    root->transform_.setPosition(position);
    root->transform_.setRotation(rotation);
    markStructureChanged();
    if (root->activeInHierarchy()) activate(*root);
    return resolveObject(root->id_);
}

GameObject* World::instantiate(const GameObject& original, Transform* parent, bool keepWorldPose) {
    if (!parent || !keepWorldPose) {
        GameObject* root = copyTree(original);
        if (parent) {
            root->parent_ = &parent->gameObject();
            root->parent_->children_.push_back(root);
            setSceneFlags(*root, root->parent_->inScene_, root->parent_->template_);
        } else {
            roots_.push_back(root);
            setSceneFlags(*root, true, false);
        }
        markStructureChanged();
        if (root->activeInHierarchy()) activate(*root);
        return resolveObject(root->id_);
    }
    Vec3 p = original.template_ ? original.transform_.pos_ : original.transform_.position();
    Quat r = original.template_ ? original.transform_.rot_ : original.transform_.rotation();
    return instantiate(original, p, r, parent);
}

// ---- destruction ----------------------------------------------------------------------------------------

void World::destroy(GameObject* o, double delay) {
    if (!o || resolveObject(o->id_) != o) return;
    destroys_.push_back({Ref<GameObject>(o), {}, time_.time() + std::max(0.0, delay)});
}

void World::destroy(Component* c, double delay) {
    if (!c || resolveComponent(c->id_) != c) return;
    destroys_.push_back({{}, Ref<Component>(c), time_.time() + std::max(0.0, delay)});
}

void World::processDestroys() {
    // A destroyed hook may ask for more destruction; that also takes effect in this frame.
    for (int round = 0; round < 16; ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : destroys_) {
            if (!d.object && !d.component) continue;
            (d.due <= time_.frameTime() + kTimeEpsilon ? due : later).push_back(d);
        }
        destroys_ = std::move(later);
        if (due.empty()) return;
        for (auto& d : due) {
            if (GameObject* o = d.object.get()) destroyNow(*o);
            else if (Component* c = d.component.get()) destroyComponentNow(*c);
        }
    }
}

void World::destroyComponentNow(Component& c) {
    cancelCalls(c, {}, true);
    stopSequencesOf(c);
    if (c.live_) {
        c.live_ = false;
        runHook(c, &Component::onDisable);
    }
    if (c.created_) runHook(c, &Component::onDestroy);
    cancelCalls(c, {}, true);
    stopSequencesOf(c);
    c.destroyed_ = true;
    ComponentSlot& slot = components_[c.id_.index];
    slot.component = nullptr;
    ++slot.generation;
    freeComponents_.push_back(c.id_.index);
    GameObject& o = *c.object_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    std::unique_ptr<Component> owned;
    if (it != o.components_.end()) {
        owned = std::move(*it);
        o.components_.erase(it);
    }
    markStructureChanged();
}

void World::destroyNow(GameObject& o) {
    // Hooks first, for the whole tree, while every object still exists.
    std::vector<Ref<GameObject>> tree;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        tree.emplace_back(&g);
        for (GameObject* c : g.children_) walk(*c);
    };
    walk(o);
    for (auto& ref : tree) {
        GameObject* g = ref.get();
        if (!g) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            cancelCalls(c, {}, true);
            stopSequencesOf(c);
            if (c.live_) {
                c.live_ = false;
                runHook(c, &Component::onDisable);
            }
            if (c.created_ && !c.destroyed_) runHook(c, &Component::onDestroy);
            cancelCalls(c, {}, true);
            stopSequencesOf(c);
        }
    }
    if (resolveObject(o.id_) != &o) return;
    if (o.parent_) std::erase(o.parent_->children_, &o);
    else std::erase(roots_, &o);
    o.parent_ = nullptr;
    releaseObject(o);
}

void World::releaseObject(GameObject& o) {
    auto children = o.children_;
    for (GameObject* c : children) releaseObject(*c);
    for (auto& c : o.components_) {
        c->destroyed_ = true;
        ComponentSlot& slot = components_[c->id_.index];
        if (slot.component == c.get()) {
            slot.component = nullptr;
            ++slot.generation;
            freeComponents_.push_back(c->id_.index);
        }
    }
    std::uint32_t index = o.id_.index;
    ObjectSlot& slot = objects_[index];
    ++slot.generation;
    freeObjects_.push_back(index);
    markStructureChanged();
    slot.object.reset(); // deletes `o`
}

void World::discardDetached(GameObject* root) {
    if (root && resolveObject(root->id_) == root) releaseObject(*root);
}

void World::destroyScene() {
    auto roots = roots_;
    for (GameObject* r : roots) {
        if (resolveObject(r->id_) == r) destroyNow(*r);
    }
    roots_.clear();
    for (auto& [name, t] : templates_) (void)name, releaseObject(*t);
    templates_.clear();
    calls_.clear();
    for (auto& [id, e] : sequences_)
        if (!e.running && e.handle) e.handle.destroy(), e.handle = {};
    std::erase_if(sequences_, [](auto& kv) { return !kv.second.running; });
    destroys_.clear();
    pendingStarts_.clear();
    markStructureChanged();
}

// ---- delayed calls --------------------------------------------------------------------------------------

bool World::isDue(double due, std::int64_t frame, double scheduledAt, bool zeroDelay) const {
    if (time_.frameCount() <= frame) return false;
    double now = time_.frameTime();
    if (now + kTimeEpsilon < due) return false;
    // At time scale 0 game time stands still, and nothing set for "next frame" in game time falls due.
    return !zeroDelay || now > scheduledAt;
}

void World::scheduleCall(Component& owner, std::string_view op, double delay, double period) {
    if (!owner.info_->findOp(op)) {
        log_.error("Delayed call: " + owner.typeName() + " has no operation '" + std::string(op) + "'");
        return;
    }
    double now = time_.time();
    calls_.push_back({Ref<Component>(&owner), std::string(op), now + std::max(0.0, delay), period, time_.frameCount(),
                      now, delay <= 0, callOrder_++});
}

void World::cancelCalls(const Component& owner, std::string_view op, bool all) {
    SlotId id = owner.id_;
    std::erase_if(calls_, [&](const DelayedCall& c) { return c.owner.slot() == id && (all || c.op == op); });
}

bool World::isCallPending(const Component& owner, std::string_view op) const {
    SlotId id = owner.id_;
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return c.owner.slot() == id && (op.empty() || c.op == op); });
}

void World::runDueCalls() {
    std::vector<std::uint64_t> due;
    for (auto& c : calls_)
        if (isDue(c.due, c.frame, c.scheduledAt, c.zeroDelay)) due.push_back(c.order);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [&](std::uint64_t a, std::uint64_t b) {
        auto find = [&](std::uint64_t o) { return std::find_if(calls_.begin(), calls_.end(), [o](auto& c) { return c.order == o; }); };
        auto ia = find(a), ib = find(b);
        return ia->due != ib->due ? ia->due < ib->due : a < b;
    });
    for (std::uint64_t order : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [order](auto& c) { return c.order == order; });
        if (it == calls_.end()) continue; // cancelled by an earlier call this frame
        Component* owner = it->owner.get();
        std::string op = it->op;
        if (!owner) {
            calls_.erase(it);
            continue;
        }
        if (it->period < 0) {
            calls_.erase(it);
        } else {
            it->scheduledAt = time_.frameTime();
            it->frame = time_.frameCount();
            it->zeroDelay = it->period <= 0;
            it->due = it->period > 0 ? it->due + it->period : time_.frameTime();
        }
        callOperation(*owner, op);
    }
}

bool World::callOperation(Component& c, std::string_view op, const OpArg& arg) {
    const OpInfo* info = c.info_->findOp(op);
    if (!info) {
        log_.error(c.typeName() + " has no operation '" + std::string(op) + "'");
        return false;
    }
    try {
        info->call(c, arg);
    } catch (const std::exception& ex) {
        log_.exception(c.typeName() + "." + std::string(op) + ": " + ex.what());
    }
    return true;
}

// ---- sequences ------------------------------------------------------------------------------------------

SequenceHandle World::startSequence(Component& owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return {};
    if (!owner.object_->activeInHierarchy() || owner.destroyed_) {
        log_.warning("Sequence not started: " + owner.typeName() + " on '" + owner.object_->name() +
                     "' is on an inactive object");
        h.destroy();
        return {};
    }
    std::uint64_t id = nextSequence_++;
    h.promise().world = this;
    h.promise().id = id;
    SequenceEntry e;
    e.owner = Ref<Component>(&owner);
    e.handle = h;
    sequences_.emplace(id, e);
    resumeSequence(id);
    return {id};
}

void World::scheduleWait(std::uint64_t id, double seconds, bool oneFrame) {
    auto it = sequences_.find(id);
    if (it == sequences_.end()) return;
    SequenceEntry& e = it->second;
    double now = time_.time();
    e.scheduledAt = now;
    e.frame = time_.frameCount();
    e.oneFrame = oneFrame;
    e.zeroDelay = seconds <= 0;
    e.due = now + std::max(0.0, seconds);
}

void World::finishSequence(std::map<std::uint64_t, SequenceEntry>::iterator it) {
    SequenceEntry& e = it->second;
    if (e.handle) {
        if (e.handle.done() && e.handle.promise().error) {
            try {
                std::rethrow_exception(e.handle.promise().error);
            } catch (const std::exception& ex) {
                log_.exception(std::string("Sequence: ") + ex.what());
            } catch (...) {
                log_.exception("Sequence: unknown exception");
            }
        }
        e.handle.destroy();
    }
    sequences_.erase(it);
}

void World::resumeSequence(std::uint64_t id) {
    auto it = sequences_.find(id);
    if (it == sequences_.end() || it->second.stopped) return;
    it->second.running = true;
    it->second.handle.resume();
    it = sequences_.find(id); // map nodes are stable, but look again for clarity
    if (it == sequences_.end()) return;
    it->second.running = false;
    if (it->second.handle.done() || it->second.stopped) finishSequence(it);
}

void World::stopSequence(SequenceHandle h) {
    auto it = sequences_.find(h.id);
    if (it == sequences_.end()) return;
    if (it->second.running) it->second.stopped = true; // ends when it next suspends
    else finishSequence(it);
}

void World::stopSequencesOf(const Component& owner) {
    SlotId id = owner.id_;
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        auto next = std::next(it);
        if (it->second.owner.slot() == id) {
            if (it->second.running) it->second.stopped = true;
            else finishSequence(it);
        }
        it = next;
    }
}

bool World::isRunning(SequenceHandle h) const {
    auto it = sequences_.find(h.id);
    return it != sequences_.end() && !it->second.stopped;
}

void World::runDueSequences() {
    std::vector<std::uint64_t> due;
    for (auto& [id, e] : sequences_) {
        if (e.running || e.stopped) continue;
        bool ready = e.oneFrame ? time_.frameCount() > e.frame : isDue(e.due, e.frame, e.scheduledAt, e.zeroDelay);
        if (ready) due.push_back(id);
    }
    for (std::uint64_t id : due) {
        auto it = sequences_.find(id);
        if (it == sequences_.end()) continue;
        if (!it->second.owner.get()) {
            finishSequence(it);
            continue;
        }
        resumeSequence(id);
    }
}

// ---- the frame loop -------------------------------------------------------------------------------------

void World::deliverContact(GameObject& target, ContactEvent event, const Contact& contact) {
    if (!target.activeInHierarchy()) return;
    auto comps = target.getComponents<Component>();
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || !c->object_->activeInHierarchy()) continue;
        try {
            switch (event) {
            case ContactEvent::TriggerEnter: c->onTriggerEnter(contact); break;
            case ContactEvent::TriggerStay: c->onTriggerStay(contact); break;
            case ContactEvent::TriggerExit: c->onTriggerExit(contact); break;
            case ContactEvent::CollisionEnter: c->onCollisionEnter(contact); break;
            case ContactEvent::CollisionStay: c->onCollisionStay(contact); break;
            case ContactEvent::CollisionExit: c->onCollisionExit(contact); break;
            }
        } catch (const std::exception& ex) {
            log_.exception(c->typeName() + ": " + ex.what());
        }
    }
}

void World::runStepHooks() {
    (void)componentOrder();
    auto list = componentOrder_;
    for (auto& r : *list) {
        Component* c = r.get();
        if (c && c->started_ && c->isActiveAndEnabled()) runHook(*c, &Component::onPhysicsStep);
    }
}

void World::runFrameHooks() {
    (void)componentOrder();
    auto list = componentOrder_;
    for (auto& r : *list) {
        Component* c = r.get();
        if (c && c->started_ && c->isActiveAndEnabled()) runHook(*c, &Component::onFrame);
    }
}

namespace {
double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void World::frame(double realSeconds) {
    double frameStart = wallNow();
    realSeconds = std::max(0.0, realSeconds);
    double scaled = std::min(realSeconds * time_.scale_, kMaxFrameTime);
    ++time_.frames_;
    time_.unscaledDelta_ = realSeconds;
    time_.unscaledTime_ += realSeconds;
    time_.delta_ = scaled;
    time_.time_ += scaled;

    input_->beginFrame(time_.unscaledTime_);
    runSystems(FramePhase::AfterInput);

    time_.accumulator_ += scaled;
    while (time_.accumulator_ + kTimeEpsilon >= time_.fixedStep_) {
        time_.accumulator_ -= time_.fixedStep_;
        time_.stepTime_ += time_.fixedStep_;
        time_.inStep_ = true;
        runDueStarts();
        runStepHooks();
        runSystems(FramePhase::BeforeSimulation);
        double t0 = wallNow();
        physics_->step(*this, time_.fixedStep_);
        timings_.physics += wallNow() - t0;
        time_.inStep_ = false;
        ++time_.steps_;
    }
    if (time_.accumulator_ < 0) time_.accumulator_ = 0;

    runDueStarts();
    runFrameHooks();
    runSystems(FramePhase::AfterFrameHooks);
    runDueCalls();
    runDueSequences();
    processDestroys();
    runSystems(FramePhase::BeforeRender);
    audio_->update(*this, scaled);
    double r0 = wallNow();
    renderer_->render(*this);
    timings_.render += wallNow() - r0;
    processSceneRequest();
    timings_.total += wallNow() - frameStart;
}

void World::requestLoad(std::string name) {
    pendingScene_ = std::move(name);
    loadPending_ = true;
}

void World::processSceneRequest() {
    if (!loadPending_) return;
    loadPending_ = false;
    std::string name = std::move(pendingScene_);
    loadScene(name);
}

// ---- Component ------------------------------------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    world_->componentEnabledChanged(*this);
}
bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && live_ && object_->activeInHierarchy(); }
void Component::callLater(std::string_view op, double delay) { world_->scheduleCall(*this, op, delay, -1); }
void Component::callRepeating(std::string_view op, double first, double period) {
    world_->scheduleCall(*this, op, first, std::max(0.0, period));
}
void Component::cancelCalls(std::string_view op) { world_->cancelCalls(*this, op, false); }
void Component::cancelAllCalls() { world_->cancelCalls(*this, {}, true); }
bool Component::isCallPending(std::string_view op) const { return world_->isCallPending(*this, op); }
bool Component::callOperation(std::string_view op, const OpArg& arg) { return world_->callOperation(*this, op, arg); }
SequenceHandle Component::startSequence(Sequence seq) { return world_->startSequence(*this, std::move(seq)); }
void Component::stopSequence(SequenceHandle h) { world_->stopSequence(h); }
void Component::stopAllSequences() { world_->stopSequencesOf(*this); }
bool Component::isRunning(SequenceHandle h) const { return world_->isRunning(h); }
Time& Component::time() const { return world_->time(); }
Random& Component::random() const { return world_->random(); }
Log& Component::log() const { return world_->log(); }
SettingsStore& Component::settings() const { return world_->settings(); }
AppServices& Component::app() const { return world_->app(); }
Input& Component::input() const { return world_->input(); }
Physics& Component::physics() const { return world_->physics(); }
Renderer& Component::renderer() const { return world_->renderer(); }
Audio& Component::audio() const { return world_->audio(); }
void Component::destroyObject(double delay) { world_->destroy(object_, delay); }

} // namespace plat
