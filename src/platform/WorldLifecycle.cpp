// The life cycle of components: hooks, starts, activation and enabling, and destruction.
#include "platform/World.h"

#include "platform/Log.h"
#include "platform/detail/SceneFlags.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace plat {

// ---- hooks and starts -----------------------------------------------------------------------------------

void World::runHook(Component& c, void (Component::*hook)()) {
    try {
        (c.*hook)();
    } catch (const std::exception& ex) { log_.exception(std::string(c.typeName()) + ": " + ex.what()); } catch (...) {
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

// ---- created and enabled: the one way up --------------------------------------------------------------

void World::runCreated(Component& c) {
    if (c.created_ || c.destroyed_) return;
    c.created_ = true;
    runHook(c, &Component::onCreate);
}

void World::runEnabled(Component& c) {
    if (!c.created_ || !c.enabled_ || c.live_ || c.destroyed_ || !c.object_->activeInHierarchy()) return;
    c.live_ = true;
    runHook(c, &Component::onEnable);
    queueStart(c);
}

bool World::bringUp(GameObject& o) {
    // A hook may add components to the object (they come up at once) or hide it (the rest wait).
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy()) return false;
        runCreated(*o.components_[i]);
    }
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy()) return false;
        runEnabled(*o.components_[i]);
    }
    return o.activeInHierarchy();
}

Component& World::addComponentTo(GameObject& o, const ClassInfo& info) {
    Component& c = addComponentDetached(o, info);
    if (o.activeInHierarchy()) {
        runCreated(c);
        runEnabled(c);
    }
    return c;
}

void World::activate(GameObject& o) {
    // This object's components, then the children's.
    if (!bringUp(o)) return;
    auto children = o.children_;
    for (GameObject* ch : children)
        if (resolveObject(ch->id_) == ch && ch->activeInHierarchy()) activate(*ch);
}

void World::attachRoots(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) {
        roots_.push_back(r);
        setSceneFlags(*r, true, false);
    }
    markStructureChanged();
    // Every object in scene order, whatever hooks do to the hierarchy meanwhile. A hook may hide later objects.
    std::vector<Ref<GameObject>> order;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        order.emplace_back(o);
        for (GameObject* c : o->children_) walk(c);
    };
    for (GameObject* r : roots) walk(r);
    for (auto& ref : order)
        if (GameObject* o = ref.get(); o && o->activeInHierarchy()) bringUp(*o);
}

void World::componentEnabledChanged(Component& c) {
    if (!c.object_->activeInHierarchy() || c.destroyed_) return;
    if (c.enabled_ && !c.live_) {
        runCreated(c);
        runEnabled(c);
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        runHook(c, &Component::onDisable);
    }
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

void World::tearDown(Component& c) {
    // Calls and sequences the hooks start are cancelled as well.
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

void World::destroyComponentNow(Component& c) {
    tearDown(c);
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
    noteFreed();
}

void World::destroyNow(GameObject& o) {
    // Hooks first, for the whole tree, while every object still exists.
    if (o.children_.empty()) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) tearDown(*o.components_[i]);
    } else {
        std::vector<Ref<GameObject>> tree;
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            tree.emplace_back(&g);
            for (GameObject* c : g.children_) walk(*c);
        };
        walk(o);
        for (auto& ref : tree) {
            GameObject* g = ref.get();
            if (!g) continue;
            for (std::size_t i = 0; i < g->components_.size(); ++i) tearDown(*g->components_[i]);
        }
    }
    if (resolveObject(o.id_) != &o) return;
    if (o.parent_) std::erase(o.parent_->children_, &o);
    else eraseRoot(o);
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
    noteFreed();
    slot.object.reset(); // deletes `o`
}

void World::discardDetached(GameObject* root) {
    if (root && resolveObject(root->id_) == root) releaseObject(*root);
}

void World::destroyScene() {
    std::vector<GameObject*> roots(roots_.begin(), roots_.end());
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

} // namespace plat
