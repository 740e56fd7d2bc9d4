// The world's objects: slots, creation, templates, scene order, finds, components, and deep copies.
#include "platform/World.h"

#include "platform/Log.h"
#include "platform/detail/SceneFlags.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace plat {

// ---- objects --------------------------------------------------------------------------------------------

GameObject& World::newObject(std::string name) {
    // A slot from the free list is reused before the list grows. Its generation is left as it
    // stands, so the new id pairs the index with whatever count the slot has reached.
    std::uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objects_.size());
        objects_.push_back({});
    }
    ObjectSlot& slot = objects_[index];
    // The object lives on the heap and the slot only owns it, so references handed out stay valid
    // when objects_ grows and moves its slots.
    slot.object.reset(new GameObject()); // the constructor is private to the world
    GameObject& o = *slot.object;
    o.world_ = this;
    o.id_ = {index, slot.generation};
    o.name_ = std::move(name);
    o.transform_.object_ = &o;
    return o;
}

// Under a parent the object takes over the parent's scene and template flags, so a child made
// inside a template stays out of the scene order. Without one it becomes the last root.
GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& o = newObject(std::move(name));
    if (parent) {
        o.parent_ = &parent->gameObject();
        o.parent_->children_.push_back(&o);
        setSceneFlags(o, o.parent_->inScene_, o.parent_->template_);
    } else {
        o.inScene_ = true;
        refreshActiveInHierarchy(o);
        roots_.push_back(&o);
    }
    noteSubtreeAdded(o);
    return o;
}

// The object gets neither a parent nor a place in roots_, and no list hears of it. Until it is
// attached, a walk from the roots does not reach it.
GameObject& World::createDetached(std::string name) { return newObject(std::move(name)); }

// Both are halves of a re-parenting, which tells the scene order afterwards (noteReparented).
void World::attachRoot(GameObject& o) {
    roots_.push_back(&o);
    setSceneFlags(o, true, false);
    ++structureVersion_;
}

void World::detachRoot(GameObject& o) {
    eraseRoot(o);
    ++structureVersion_;
}

void World::eraseRoot(GameObject& o) {
    // An object that is not a root is passed over quietly. Erasing keeps the remaining roots in
    // sequence, which matters because their sequence is the scene order.
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    if (it != roots_.end()) roots_.erase(it);
}

void World::addTemplate(GameObject* root) {
    setSceneFlags(*root, false, true);
    auto it = templates_.find(root->name());
    if (it != templates_.end()) {
        log_.warning("Template '" + root->name() + "' declared twice; the last one is kept");
        releaseObject(*it->second);
        templates_.erase(it);
    }
    // emplace leaves an existing key alone, so the earlier entry has to be erased above for the
    // last declaration to win.
    templates_.emplace(root->name(), root);
}

GameObject* World::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

// The reference is to the live list, which a re-parenting or a later read may rewrite in place. A
// caller that changes the scene while looping needs its own copy.
const std::vector<GameObject*>& World::sceneObjects() const {
    refreshOrder();
    return order_;
}

std::shared_ptr<const World::HookLists> World::hookLists() const {
    refreshOrder();
    return hookLists_;
}

// Copy on write: with one snapshot out the count is 2, so the world moves to a fresh copy whose
// count is 1, and further edits happen in place until hookLists() is handed out again.
World::HookLists& World::writableHookLists() const {
    // A loop running over the lists keeps its own copy, so that a change mid-loop does not disturb it.
    if (!hookLists_) hookLists_ = std::make_shared<HookLists>();
    else if (hookLists_.use_count() > 1) hookLists_ = std::make_shared<HookLists>(*hookLists_);
    return *hookLists_;
}

// Appends the object's entries in component order and returns how many went into each list. A
// component with both hook bits goes into both. These counts are what lets hookOffsets find an
// object's slice of the lists later.
World::OrderEntry World::collectHooks(GameObject& o, HookLists& lists) {
    OrderEntry e{o.id_, 0, 0};
    for (auto& c : o.components_) {
        const std::uint32_t hooks = c->info_->hooks;
        if (hooks & kHookPhysicsStep) lists.step.push_back({c.get(), &o, c->id_}), ++e.steps;
        if (hooks & kHookFrame) lists.frame.push_back({c.get(), &o, c->id_}), ++e.frames;
    }
    return e;
}

void World::appendSubtree(GameObject& root, std::vector<GameObject*>& objects, std::vector<OrderEntry>& entries,
                          HookLists& lists) const {
    // Depth first, children in their order.
    std::vector<GameObject*>& stack = walkScratch_;
    // The scratch stack is shared with moveSubtree and forgetListsIn, so one of these walks must
    // be finished before another begins.
    stack.assign(1, &root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        entries.push_back(collectHooks(*o, lists));
        // Children are pushed last to first, so that the first is popped next. A root with
        // children A and B, where A has a child A1, comes out as root, A, A1, B.
        stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
    }
}

// Sums the counts of all objects before position at, which gives the index where that object's
// hook entries begin. With step counts 2, 0, 1, position 2 starts at entry 2 and position 3 at
// entry 3.
std::pair<std::size_t, std::size_t> World::hookOffsets(std::size_t at) const {
    std::size_t step = 0, frame = 0;
    for (std::size_t i = 0; i < at; ++i) step += orderEntries_[i].steps, frame += orderEntries_[i].frames;
    return {step, frame};
}

// Only the id is queued here; the next refreshOrder puts the subtree in place. When the order is
// already stale nothing is queued, since the rebuild walks everything from the roots.
void World::noteSubtreeAdded(GameObject& root) {
    ++structureVersion_;
    forgetListsIn(root);
    if (orderStale_) return;
    // A long run of additions between two reads costs less built afresh.
    if (addedPending_.size() >= 64) orderStale_ = true, addedPending_.clear();
    else addedPending_.push_back(root.id_);
}

// The component must already be in the object's list, because forgetListingsOf looks there. An
// object that gains two components is queued twice, which is harmless: the second pass replaces
// its entries with the same ones.
void World::noteComponentAdded(GameObject& o) {
    ++structureVersion_;
    forgetListingsOf(o);
    if (orderStale_) return;
    if (gainedPending_.size() >= 64) orderStale_ = true, gainedPending_.clear();
    else gainedPending_.push_back(o.id_);
}

// Call this once the parent link, the child lists and the scene flags show the new place, because
// moveSubtree reads all three.
void World::noteReparented(GameObject& o) {
    ++structureVersion_;
    forgetListsIn(o);
    if (orderStale_) return;
    // Moved at once, while the order holds everything else where it stands. With copies or new components
    // still to be put in, or many moves between two reads, it is built afresh instead.
    if (!addedPending_.empty() || !gainedPending_.empty() || ++movesSinceRead_ > 64) {
        orderStale_ = true;
        return;
    }
    // Freed objects must leave the order first. One still listed in the middle of the subtree
    // would no longer match the walk over children_, and the move would fail. The sweep can itself
    // mark the order stale, hence the second test.
    if (sweepPending_) sweepOrder();
    if (!orderStale_ && !moveSubtree(o)) orderStale_ = true;
}

// Cuts the subtree's run out of the order and the hook lists, then inserts it at its new place.
// False means the order could not be patched and the caller has to have it rebuilt. A root not yet
// in the order skips the cut and is only inserted.
bool World::moveSubtree(GameObject& root) const {
    auto it = std::find(order_.begin(), order_.end(), &root);
    if (it != order_.end()) {
        // The subtree stands in one piece from its root on, depth first: its shape did not change.
        const std::size_t at = static_cast<std::size_t>(it - order_.begin());
        std::size_t end = at, steps = 0, frames = 0;
        std::vector<GameObject*>& stack = walkScratch_;
        stack.assign(1, &root);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // The whole run is compared with the order before anything is cut, so a mismatch
            // returns with the lists untouched.
            if (end == order_.size() || order_[end] != o) return false;
            steps += orderEntries_[end].steps, frames += orderEntries_[end].frames;
            ++end;
            stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
        }
        const auto [stepAt, frameAt] = hookOffsets(at);
        auto cut = [](auto& list, std::size_t from, std::size_t count) {
            auto first = list.begin() + static_cast<std::ptrdiff_t>(from);
            list.erase(first, first + static_cast<std::ptrdiff_t>(count));
        };
        cut(order_, at, end - at);
        cut(orderEntries_, at, end - at);
        // Without hooks in the subtree the hook lists are left alone, which also spares a copy of
        // them while a loop holds a snapshot.
        if (steps || frames) {
            HookLists& lists = writableHookLists();
            cut(lists.step, stepAt, steps);
            cut(lists.frame, frameAt, frames);
        }
    }
    if (!root.inScene_ || root.template_) return true; // left the scene
    return insertSubtree(root);
}

// Brings the order up to date with the least work: a full rebuild if it is stale, otherwise a
// sweep of freed objects, then the gained components, then the added subtrees. The sweep goes
// first because the later steps search order_ by pointer.
void World::refreshOrder() const {
    movesSinceRead_ = 0;
    if (orderStale_) return rebuildOrder();
    if (sweepPending_) sweepOrder();
    if (orderStale_) return rebuildOrder();
    // Objects that already stand in the order are redone here. One that belongs to a subtree still
    // waiting is skipped, and its components are collected when that subtree goes in below.
    for (SlotId id : gainedPending_)
        if (GameObject* o = resolveObject(id)) recollectHooks(*o);
    gainedPending_.clear();
    // A parent and a child created one after the other are both queued. Inserting the parent
    // brings the child along, and the child's own turn then finds it present and changes nothing.
    for (SlotId id : addedPending_) {
        GameObject* o = resolveObject(id);
        if (!o || !o->inScene_ || o->template_) continue; // gone again, or not in the scene
        if (!insertSubtree(*o)) return rebuildOrder();
    }
    addedPending_.clear();
}

// Starts again from roots_, so every queued addition, gained component and pending sweep is
// covered by the walk and can be forgotten at the end.
void World::rebuildOrder() const {
    order_.clear();
    orderEntries_.clear();
    HookLists& lists = writableHookLists();
    lists.step.clear();
    lists.frame.clear();
    for (GameObject* r : roots_) appendSubtree(*r, order_, orderEntries_, lists);
    orderStale_ = false;
    sweepPending_ = false;
    addedPending_.clear();
    gainedPending_.clear();
}

void World::sweepOrder() const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // Liveness is checked by id, since the pointer in order_ may belong to an object that is
        // already gone and must not be followed. Both arrays are compacted in step to keep their
        // indices matching.
        if (!resolveObject(orderEntries_[i].id)) continue;
        order_[kept] = order_[i];
        orderEntries_[kept] = orderEntries_[i];
        ++kept;
    }
    order_.resize(kept);
    orderEntries_.resize(kept);
    HookLists& lists = writableHookLists();
    // Testing the component rather than its object also drops entries of components removed from
    // objects that live on.
    auto gone = [&](const HookEntry& e) { return resolveComponent(e.id) == nullptr; };
    std::erase_if(lists.step, gone);
    std::erase_if(lists.frame, gone);
    // Each object's entries follow one another in scene order, so the counts come from one walk beside them.
    std::size_t step = 0, frame = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        OrderEntry& e = orderEntries_[i];
        // If object A had two step entries and lost one component while B kept its single one, the
        // list is now A, B, and the walk sets both counts to 1.
        e.steps = e.frames = 0;
        for (; step < lists.step.size() && lists.step[step].object == order_[i]; ++step) ++e.steps;
        for (; frame < lists.frame.size() && lists.frame[frame].object == order_[i]; ++frame) ++e.frames;
    }
    sweepPending_ = false;
    // Entries left over would belong to no object in the order: never expected, but then start afresh.
    if (step != lists.step.size() || frame != lists.frame.size()) orderStale_ = true;
}

void World::recollectHooks(GameObject& o) const {
    // Not in the order yet: it joined the scene with a subtree still to be put in (or is not in the scene).
    auto it = std::find(order_.begin(), order_.end(), &o);
    if (it == order_.end()) return;
    const std::size_t at = static_cast<std::size_t>(it - order_.begin());
    const auto [stepAt, frameAt] = hookOffsets(at);
    HookLists fresh;
    OrderEntry e = collectHooks(o, fresh);
    HookLists& lists = writableHookLists();
    auto replace = [](std::vector<HookEntry>& list, std::size_t from, std::size_t count,
                      const std::vector<HookEntry>& with) {
        auto first = list.begin() + static_cast<std::ptrdiff_t>(from);
        first = list.erase(first, first + static_cast<std::ptrdiff_t>(count));
        list.insert(first, with.begin(), with.end());
    };
    // The old counts in orderEntries_ still tell how many entries to take out, so the new entry is
    // stored only after both lists are done. Going from 1 step hook to 2 removes one entry at
    // stepAt and inserts two there.
    replace(lists.step, stepAt, orderEntries_[at].steps, fresh.step);
    replace(lists.frame, frameAt, orderEntries_[at].frames, fresh.frame);
    orderEntries_[at] = e;
}

bool World::insertSubtree(GameObject& root) const {
    if (std::find(order_.begin(), order_.end(), &root) != order_.end()) return true; // came with an ancestor
    // The object just before it in scene order: the last of the previous sibling's subtree, or the parent.
    GameObject* before = nullptr;
    // In a depth-first order a subtree ends with the last child of the last child, and so on down
    // to a leaf.
    auto lastOf = [](GameObject* o) {
        while (!o->children_.empty()) o = o->children_.back();
        return o;
    };
    if (GameObject* p = root.parent_) {
        auto it = std::find(p->children_.begin(), p->children_.end(), &root);
        if (it == p->children_.end()) return false;
        // With children A, B and root, the subtree goes right after the last descendant of B. As
        // the first child it goes right after the parent itself.
        before = it == p->children_.begin() ? p : lastOf(*std::prev(it));
    } else {
        auto it = std::find(roots_.begin(), roots_.end(), &root);
        if (it == roots_.end()) return false;
        if (it != roots_.begin()) before = lastOf(*std::prev(it));
    }
    // Position 0 stays when the object is the first root and has nothing before it.
    std::size_t at = 0;
    if (before) {
        auto it = std::find(order_.begin(), order_.end(), before);
        // The neighbour may itself still be waiting. If A stands in the order, and its next
        // sibling B was queued before A's new child X, then B looks for X in vain and the order is
        // rebuilt.
        if (it == order_.end()) return false;
        at = static_cast<std::size_t>(it - order_.begin()) + 1;
    }
    const auto [stepAt, frameAt] = hookOffsets(at);
    // The subtree is gathered in temporaries and spliced in at once, so the tail of each list is
    // shifted once and not for each object.
    HookLists added;
    std::vector<GameObject*> objects;
    std::vector<OrderEntry> entries;
    appendSubtree(root, objects, entries, added);
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), objects.begin(), objects.end());
    orderEntries_.insert(orderEntries_.begin() + static_cast<std::ptrdiff_t>(at), entries.begin(), entries.end());
    if (!added.step.empty() || !added.frame.empty()) {
        HookLists& lists = writableHookLists();
        lists.step.insert(lists.step.begin() + static_cast<std::ptrdiff_t>(stepAt), added.step.begin(),
                          added.step.end());
        lists.frame.insert(lists.frame.begin() + static_cast<std::ptrdiff_t>(frameAt), added.frame.begin(),
                           added.frame.end());
    }
    return true;
}

// Lists the components that isA accepts, in scene order and with inactive objects included. The
// cache is refilled when its epoch is out of date, only thinned when something was freed since,
// and otherwise returned as it is.
const std::vector<Component*>& World::sceneComponentsOf(std::type_index type, bool (*isA)(const Component&)) const {
    TypeCache& cache = typeCaches_[type];
    if (cache.epoch != tagEpoch_) {
        // The test is kept with the list so that forgetListingsOf can later ask whether an
        // object's components belong in it, knowing nothing else about the type.
        cache.isA = isA;
        cache.components.clear();
        cache.ids.clear();
        for (GameObject* o : sceneObjects())
            for (auto& c : o->components_)
                if (isA(*c)) cache.components.push_back(c.get()), cache.ids.push_back(c->id_);
        cache.epoch = tagEpoch_;
        cache.freedVersion = freedVersion_;
    } else if (cache.freedVersion != freedVersion_) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cache.ids.size(); ++i) {
            // The ids run parallel to the pointers because a pointer to a freed component cannot
            // be asked whether it is alive.
            if (!resolveComponent(cache.ids[i])) continue;
            cache.components[kept] = cache.components[i];
            cache.ids[kept] = cache.ids[i];
            ++kept;
        }
        cache.components.resize(kept);
        cache.ids.resize(kept);
        cache.freedVersion = freedVersion_;
    }
    return cache.components;
}

// Returns the first match in scene order whose object is active in the hierarchy, or null.
GameObject* World::find(std::string_view name) const {
    for (GameObject* o : sceneObjects())
        if (o->name_ == name && o->activeInHierarchy()) return o;
    return nullptr;
}

// ---- tags -----------------------------------------------------------------------------------------------

void GameObject::setTag(std::string t) {
    if (t.empty()) t = "Untagged";
    if (t == tag_) return;
    // Two lists change: the old tag's list still holds the object and the new one's lacks it. The
    // first call must come before the assignment, while tag_ is still the old tag.
    world_->noteTagChanged(tag_);
    tag_ = std::move(t);
    world_->noteTagChanged(tag_);
}

void World::noteTagChanged(std::string_view tag) const {
    // Epoch 0 marks the list as out of date, which works as long as tagEpoch_ is not 0. A tag
    // nobody has asked for has no list, so there is nothing to mark.
    if (auto it = tagLists_.find(tag); it != tagLists_.end()) it->second.epoch = 0;
}

void World::forgetListsIn(GameObject& root) const {
    if (tagLists_.empty() && typeCaches_.empty()) return;
    std::vector<GameObject*>& stack = walkScratch_;
    stack.assign(1, &root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        noteTagChanged(o->tag_);
        forgetListingsOf(*o);
        // Sequence does not matter here, so the children go on unreversed, unlike in
        // appendSubtree.
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

void World::forgetListingsOf(const GameObject& o) const {
    for (auto& [type, cache] : typeCaches_) {
        // A list already out of date needs no test, and one matching component is enough to give
        // up the others.
        if (cache.epoch != tagEpoch_) continue;
        for (const auto& c : o.components_)
            if (cache.isA(*c)) {
                cache.epoch = 0;
                break;
            }
    }
}

World::TagList& World::tagList(std::string_view tag) const {
    auto it = tagLists_.find(tag);
    if (it == tagLists_.end()) it = tagLists_.emplace(std::string(tag), TagList{}).first;
    TagList& list = it->second;
    // The same scheme as in sceneComponentsOf, but with ids alone. A tag without objects gets an
    // empty list that is cached as well, so repeated searches for it stay cheap.
    if (list.epoch != tagEpoch_) {
        list.objects.clear();
        for (GameObject* o : sceneObjects())
            if (o->tag_ == tag) list.objects.push_back(o->id_);
        list.epoch = tagEpoch_;
        list.freedVersion = freedVersion_;
    } else if (list.freedVersion != freedVersion_) {
        std::erase_if(list.objects, [&](SlotId id) { return !resolveObject(id); });
        list.freedVersion = freedVersion_;
    }
    return list;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (SlotId id : tagList(tag).objects)
        if (GameObject* o = resolveObject(id); o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (SlotId id : tagList(tag).objects)
        if (GameObject* o = resolveObject(id); o->activeInHierarchy()) out.push_back(o);
    return out;
}

Component& World::addComponentDetached(GameObject& o, const ClassInfo& info) {
    Component& c = adoptComponent(o, info.create(), info);
    noteComponentAdded(o);
    return c;
}

void World::removeComponentDetached(Component& c) {
    c.destroyed_ = true;
    ComponentSlot& slot = components_[c.id_.index];
    slot.component = nullptr;
    // Raising the generation makes ids held elsewhere stop matching: after {5, 3} is removed, the
    // next component in slot 5 gets {5, 4}.
    ++slot.generation;
    freeComponents_.push_back(c.id_.index);
    // This destroys the component, so its id and object are used up to here and c must not be
    // touched afterwards.
    std::erase_if(c.object_->components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    markStructureChanged();
}

// The object's component list owns the component, while the slot keeps a plain pointer for lookups
// by id. No list is told: addComponentDetached does that itself, and for copies placeCopy reports
// the whole tree.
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
    c->object_ = &o;
    c->transform_ = &o.transform_;
    c->time_ = &time_;
    c->info_ = &info;
    c->id_ = {index, slot.generation};
    Component& ref = *c;
    o.components_.push_back(std::move(c));
    return ref;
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
        // A target outside the copied tree is not in the map, so the copy goes on referring to the
        // same object as the original.
        if (auto it = objects.find(r->get()); r->get() && it != objects.end()) *r = Ref<GameObject>(it->second);
        break;
    }
    case FieldKind::TransformRef: {
        auto* r = static_cast<Ref<Transform>*>(slot);
        // Transforms have no map of their own; they are found through the object they belong to.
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

// Works in two passes, because a field may refer to something copied later, such as a root
// component pointing at a child. Only when both maps are complete can the references be
// redirected. The result has no parent and no scene flags set; placeCopy sees to those.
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
        // The new tree is not linked under its final parent yet, so copying an object into itself
        // does not lengthen the child list being walked.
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

GameObject* World::placeCopy(GameObject& root, Transform* parent, const Vec3* position, const Quat* rotation) {
    root.transform_.markMoved(); // world values read before it had its parent
    if (parent) {
        root.parent_ = &parent->gameObject();
        root.parent_->children_.push_back(&root);
        setSceneFlags(root, root.parent_->inScene_, root.parent_->template_);
    } else {
        roots_.push_back(&root);
        setSceneFlags(root, true, false);
    }
    // The pose is set after the parent, so that it is worked out against the place where the copy
    // ends up.
    if (position) root.transform_.setPosition(*position);
    if (rotation) root.transform_.setRotation(*rotation);
    // The copy is reported before activation, so a scene search made while it is being activated
    // already finds it.
    noteSubtreeAdded(root);
    if (root.activeInHierarchy()) activate(root);
    // The copy is looked up again by id because activation may have ended its life; the result can
    // then be null.
    return resolveObject(root.id_);
}

GameObject* World::instantiate(const GameObject& original) {
    Vec3 p = original.template_ ? original.transform_.pos_ : original.transform_.position();
    Quat r = original.template_ ? original.transform_.rot_ : original.transform_.rotation();
    return instantiate(original, p, r, nullptr);
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return placeCopy(*copyTree(original), parent, &position, &rotation);
}

GameObject* World::instantiate(const GameObject& original, Transform* parent, bool keepWorldPose) {
    // With no parent, or when the world pose is not to be kept, the copied local values stay as
    // they are.
    if (!parent || !keepWorldPose) return placeCopy(*copyTree(original), parent, nullptr, nullptr);
    Vec3 p = original.template_ ? original.transform_.pos_ : original.transform_.position();
    Quat r = original.template_ ? original.transform_.rot_ : original.transform_.rotation();
    return instantiate(original, p, r, parent);
}

} // namespace plat
