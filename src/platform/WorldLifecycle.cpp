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
    // A component whose destruction's hooks have run comes up no more, whatever those hooks switch on.
    if (c.created_ || c.destroyed_ || c.tornDown_) return;
    c.created_ = true;
    runHook(c, &Component::onCreate);
}

void World::runEnabled(Component& c) {
    if (!c.created_ || !c.enabled_ || c.live_ || c.destroyed_ || c.tornDown_ || !c.object_->activeInHierarchy()) return;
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
    // This object's components, then the children's: those it has now, and those its hooks hung elsewhere
    // meanwhile (still active where they hang, with nothing of theirs come up yet).
    std::vector<GameObject*> before = o.children_;
    if (!bringUp(o)) return;
    std::vector<GameObject*> children = o.children_;
    for (GameObject* ch : before)
        if (std::find(children.begin(), children.end(), ch) == children.end()) children.push_back(ch);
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
    // A disabled hook may switch the object back on: what is still on then stays on.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (o.activeInHierarchy()) return;
        Component& c = *o.components_[i];
        stopSequencesOf(c);
        if (c.live_) {
            c.live_ = false;
            runHook(c, &Component::onDisable);
        }
    }
    auto children = o.children_;
    for (GameObject* ch : children)
        if (resolveObject(ch->id_) == ch && ch->active_ && !ch->activeInHierarchy()) deactivate(*ch);
}

void World::activationChanged(GameObject& o, bool nowActive) {
    if (nowActive) activate(o);
    else deactivate(o);
}

// ---- destruction ----------------------------------------------------------------------------------------

void World::destroy(GameObject* o, double delay) {
    if (!o || resolveObject(o->id_) != o) return;
    // A template outlives every copy made of it; freeing it would leave the scene's list of them dangling.
    if (o->template_) {
        log_.error("Destroy: '" + o->path() + "' belongs to a template, which stays until the scene ends");
        return;
    }
    destroys_.push_back({Ref<GameObject>(o), {}, time_.time() + std::max(0.0, delay)});
}

void World::destroy(Component* c, double delay) {
    if (!c || resolveComponent(c->id_) != c) return;
    if (c->object_->template_) {
        log_.error("Destroy: " + c->typeName() + " on '" + c->object_->path() +
                   "' belongs to a template, which stays until the scene ends");
        return;
    }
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
    if (c.tornDown_) return;
    c.tornDown_ = true;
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
        if (resolveObject(o.id_) != &o) return;
        if (o.children_.empty()) return unlinkAndRelease(o);
    }
    std::vector<Ref<GameObject>> tree;
    collectTree(o, tree);
    for (auto& ref : tree)
        if (GameObject* g = ref.get())
            for (std::size_t i = 0; i < g->components_.size(); ++i) tearDown(*g->components_[i]);
    finishDestroy(o, tree);
}

void World::collectTree(GameObject& root, std::vector<Ref<GameObject>>& tree) {
    // Depth first, children in their order.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.emplace_back(g);
        stack.insert(stack.end(), g->children_.rbegin(), g->children_.rend());
    }
}

void World::finishDestroy(GameObject& o, const std::vector<Ref<GameObject>>& torn) {
    if (resolveObject(o.id_) != &o) return;
    // The hooks may have hung objects below it (they go with it, after their own hooks) or taken some of
    // its objects away (their hooks have run: they go as well, from wherever they hang now).
    std::vector<Ref<GameObject>> going;
    for (int round = 0; round < 16; ++round) {
        going.clear();
        collectTree(o, going);
        for (const auto& ref : torn)
            if (GameObject* g = ref.get(); g && !isInTree(*g, o)) collectTree(*g, going);
        bool ranHooks = false;
        for (auto& ref : going)
            if (GameObject* g = ref.get())
                for (std::size_t i = 0; i < g->components_.size(); ++i)
                    if (!g->components_[i]->tornDown_) tearDown(*g->components_[i]), ranHooks = true;
        if (!ranHooks || resolveObject(o.id_) != &o) break;
    }
    for (const auto& ref : torn)
        if (GameObject* g = ref.get(); g && g != &o && !isInTree(*g, o)) unlinkAndRelease(*g);
    if (resolveObject(o.id_) == &o) unlinkAndRelease(o);
}

bool World::isInTree(const GameObject& g, const GameObject& root) {
    for (const GameObject* a = &g; a; a = a->parent_)
        if (a == &root) return true;
    return false;
}

void World::unlinkAndRelease(GameObject& o) {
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
    // Objects the destroyed hooks make on the way belong to the old scene and go with it.
    for (int round = 0; round < 16 && !roots_.empty(); ++round) {
        std::vector<GameObject*> roots(roots_.begin(), roots_.end());
        for (GameObject* r : roots) {
            if (resolveObject(r->id_) == r) destroyNow(*r);
        }
    }
    if (!roots_.empty()) {
        log_.error("Scene change: destroyed hooks kept making objects; " + std::to_string(roots_.size()) +
                   " were freed without their hooks");
        std::vector<GameObject*> roots(roots_.begin(), roots_.end());
        for (GameObject* r : roots)
            if (resolveObject(r->id_) == r) releaseObject(*r);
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
