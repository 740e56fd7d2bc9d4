// The Bullet backend's contacts: touching collider pairs after each step, and their enter, stay and exit hooks.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/backend/bullet/BulletState.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace plat::bullet {

namespace {

/// Solid pairs count as touching this close; trigger pairs only while they overlap.
constexpr btScalar kTouchDistance = 0.01f;

const ObjectTag* tagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

/// The collider behind one side of a contact point (`at`, on that side): the object's own, or the compound
/// child it names.
ColliderRec* colliderFor(const ObjectTag* tag, int index, int part, const btVector3& at) {
    if (tag->sole) return tag->sole; // what the lines below would find, whatever the point
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const auto& children = tag->body->children;
    // A compound names its child (part -1); a triangle of a mesh child overwrites that with its own index.
    if (part == -1 && index >= 0 && static_cast<std::size_t>(index) < children.size()) return children[index];
    if (ColliderRec* c = concaveChildAt(*tag->body, at)) return c;
    return children.empty() ? nullptr : children.front();
}

/// Equal texts. Tags are short: up to 16 bytes compare as two words that may overlap.
bool sameText(const std::string& x, const std::string& y) {
    const std::size_t n = x.size();
    if (n != y.size()) return false;
    const char* p = x.data();
    const char* q = y.data();
    auto word = [](const char* at) {
        std::uint64_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    };
    auto half = [](const char* at) {
        std::uint32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    };
    if (n >= 8 && n <= 16) return word(p) == word(q) && word(p + n - 8) == word(q + n - 8);
    if (n >= 4 && n < 8) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
    return std::memcmp(p, q, n) == 0;
}

/// The collider's object; a pointer kept while the scene's structure stands (a destroyed object changes it).
GameObject* objectOf(ColliderRec& rec, std::uint64_t structure) {
    if (rec.objectAt != structure) rec.objectNow = rec.object.get(), rec.objectAt = structure;
    return rec.objectNow;
}

/// Fills one side of a pair from its collider; the references once (and again when the collider may have
/// changed body), the changing values every step.
void updateSide(PairSide& s, ColliderRec& rec, bool first, std::uint64_t structure) {
    const BodyRec* b = rec.owner;
    if (first) {
        s.collider = rec.ref;
        s.object = rec.object;
        s.body = b ? b->ref : Ref<Rigidbody>();
        s.bodyObject = b ? b->object : Ref<GameObject>();
        s.listenVersion = 0; // who hears of it is worked out afresh
    }
    s.velocity = !b ? Vec3(0.f) : b->kinematic ? fromBt(b->body->getLinearVelocity()) : b->preStepVelocity;
    // Kept for the exit of a side that is destroyed by then.
    if (GameObject* o = objectOf(rec, structure); o && !sameText(s.tag, o->tag())) s.tag = o->tag();
}

/// A side that slept through the step: no speed, and its tag kept up to date.
void restSide(PairSide& s, ColliderRec& rec, std::uint64_t structure) {
    s.velocity = Vec3(0.f);
    if (GameObject* o = objectOf(rec, structure); o && !sameText(s.tag, o->tag())) s.tag = o->tag();
}

/// Whether any component of the object answers a contact hook (overrides one).
bool listens(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->classInfo().hooks & kHookContacts) return true;
    return false;
}

/// Whether a side's object and its body's object listen, and which of their components answer, worked out
/// again only when the scene's structure (which components are where) has changed.
void refreshListening(const World& w, PairSide& s) {
    if (s.listenVersion == w.structureVersion()) return;
    s.listenVersion = w.structureVersion();
    GameObject* o = s.object.get();
    GameObject* b = s.bodyObject.get();
    s.objectNow = o;
    s.bodyObjectNow = b;
    const std::size_t own = o ? w.contactAnswerers(*o, s.heard, PairSide::kHeard) : 0;
    const std::size_t room = own < PairSide::kHeard ? PairSide::kHeard - own : 0;
    const std::size_t body = b && b != o ? w.contactAnswerers(*b, s.heard + (PairSide::kHeard - room), room) : 0;
    s.objectListens = own > 0;
    s.bodyListens = body > 0;
    s.heardFits = own + body <= PairSide::kHeard;
    s.objectHeard = static_cast<std::uint8_t>(s.heardFits ? own : 0);
    s.bodyHeard = static_cast<std::uint8_t>(s.heardFits ? body : 0);
    for (std::size_t i = 0; i < PairSide::kHeard; ++i)
        s.heardNow[i] = s.heardFits && i < own + body ? w.resolveComponent(s.heard[i]) : nullptr;
}

/// Whether anyone on the side hears of the pair (as last worked out).
bool hears(const PairSide& s) { return s.objectListens || s.bodyListens; }

/// Hands a contact to the components of a side's object (`body` false) or its body's object, as listed at
/// this structure version.
void deliverToSide(World& w, const PairSide& s, bool body, GameObject& target, ContactEvent event,
                   const Contact& c) {
    if (!s.heardFits) {
        w.deliverContact(target, event, c);
        return;
    }
    if (body) w.deliverContactTo(target, event, c, s.heard + s.objectHeard, s.bodyHeard);
    else w.deliverContactTo(target, event, c, s.heard, s.objectHeard);
}

/// The points as the other side sees them (a change of sign, so turning twice gives them back bit for bit).
void turnNormals(std::vector<ContactPoint>& points) {
    for (ContactPoint& p : points) p.normal = -p.normal;
}

ContactEvent eventOf(bool trigger, int phase) {
    static constexpr ContactEvent kTrigger[] = {ContactEvent::TriggerEnter, ContactEvent::TriggerStay,
                                                ContactEvent::TriggerExit};
    static constexpr ContactEvent kCollision[] = {ContactEvent::CollisionEnter, ContactEvent::CollisionStay,
                                                  ContactEvent::CollisionExit};
    return trigger ? kTrigger[phase] : kCollision[phase];
}

/// Hands one pair's event to both sides: each collider's object, and for collisions its body's object too.
/// One contact is filled in place for every hook and lent the pair's own points.
void deliver(World& w, ContactEvent event, bool trigger, PairState& st, bool withPoints, Contact& c) {
    auto send = [&](PairSide& self, PairSide& other, bool flip) {
        refreshListening(w, self);
        if (!self.objectListens && !self.bodyListens) return;
        GameObject* target = self.objectNow;
        GameObject* bodyObject = trigger ? nullptr : self.bodyObjectNow;
        const bool toTarget = target && self.objectListens;
        const bool toBody = bodyObject && bodyObject != target && self.bodyListens;
        if (!toTarget && !toBody) return; // nobody on this side answers: no contact to build
        c.collider = other.collider;
        c.object = other.object;
        refreshListening(w, other);
        GameObject* otherObject = other.objectNow;
        const std::string& tag = otherObject ? otherObject->tag() : other.tag;
        if (!sameText(c.tag, tag)) c.tag = tag;
        c.body = other.body;
        c.thisCollider = self.collider;
        c.relativeVelocity = self.velocity - other.velocity;
        // The pair's points are moved in and back out: as they are for the side they were kept for, with
        // their normals turned (and turned back after, a change of sign only) for the other.
        std::vector<ContactPoint>* lent = withPoints ? &st.points : nullptr;
        c.points.clear();
        if (lent) c.points.swap(*lent);
        struct GiveBack {
            std::vector<ContactPoint>* to;
            std::vector<ContactPoint>& from;
            bool turned;
            ~GiveBack() {
                if (!to) return;
                if (turned) turnNormals(from);
                from.swap(*to);
            }
        } giveBack{lent, c.points, lent && flip != st.pointsTurned};
        if (giveBack.turned) turnNormals(c.points);
        if (toTarget) deliverToSide(w, self, false, *target, event, c);
        // The target's hook may have changed the scene: look at the body's object afresh.
        if (toBody)
            if (refreshListening(w, self); self.bodyObjectNow && self.bodyObjectNow != self.objectNow) {
                if (self.bodyListens) deliverToSide(w, self, true, *self.bodyObjectNow, event, c);
            }
    };
    send(st.a, st.b, false);
    send(st.b, st.a, true);
}

/// Whether a point between these colliders can count: two colliders, not both static nor of one body, on
/// layers that collide.
bool pairable(const Physics& physics, const ColliderRec* c0, const ColliderRec* c1) {
    if (!c0 || !c1 || c0 == c1) return false;
    if (!c0->owner && !c1->owner) return false;
    if (c0->owner && c0->owner == c1->owner) return false;
    return physics.layersCollide(c0->layer, c1->layer);
}

/// Whether Bullet left this object out of this step's collision detection: asleep before the step and now.
bool restedThroughStep(const btCollisionObject* o) {
    const ObjectTag* t = tagOf(o);
    if (!t || o->isActive()) return false;
    return !t->body || (!t->body->activeBeforeStep && !t->body->kinematic);
}

// Manifolds, records and scene objects lie all over the heap, and the pass reads a little of each: asking for
// them some places ahead, in stages along the chain of pointers, keeps it from waiting on memory at every pair.

/// Asks for the whole of a pair state.
void prefetchState(const PairState& state) {
    const char* st = reinterpret_cast<const char*>(&state);
    for (std::size_t at = 0; at < sizeof(PairState); at += 64) prefetchLine(st + at);
}

/// Asks for what the contact pass reads of a pair state: the first line of each side, its own line and
/// its points.
void prefetchStateForPass(const PairState& state) {
    prefetchLine(&state.a);
    prefetchLine(&state.b);
    prefetchLine(&state.key);
    prefetchLine(&state.points);
}

/// The collider record one side of a manifold names when the side has only one collider; else nullptr.
const ColliderRec* soleCollider(const ObjectTag* t) { return t ? t->sole : nullptr; }

/// Where a collision object keeps what the pass reads of it (Bullet's own layout, for prefetching only).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct ObjectLayout : btCollisionObject {
    static std::size_t activation() { return offsetof(ObjectLayout, m_activationState1); }
    static std::size_t user() { return offsetof(ObjectLayout, m_userObjectPointer); }
};
#pragma GCC diagnostic pop

/// Stage by stage along what the pass reads of a manifold, each stage reading only what an earlier one asked
/// for: the manifold's first point and its tail (objects and point count) twenty places ahead; its other
/// points and the lines of its objects that hold the activation state and the tag sixteen ahead; the tags
/// twelve ahead; a body's child list nine ahead and its entries six ahead; the pair it fed and its colliders'
/// records four ahead; their scene objects two ahead.
void prefetchManifolds(btCollisionDispatcher& d, const PairTable& pairs, int i, int n, int lastPass,
                       std::uint64_t structure) {
    constexpr int kManifold = 20, kPoints = 16, kTags = 12, kBodies = 9, kChildren = 6, kRecords = 4, kObjects = 2;
    constexpr std::size_t kPoint = sizeof(btManifoldPoint);
    auto at = [&](int ahead) { return i + ahead < n ? d.getManifoldByIndexInternal(i + ahead) : nullptr; };
    if (const btPersistentManifold* m = at(kManifold)) {
        const char* p = reinterpret_cast<const char*>(m);
        prefetchLine(p + kPoint * MANIFOLD_CACHE_SIZE); // its objects and point count
        prefetchLine(p);
        prefetchLine(p + 64);
        prefetchLine(p + 127);
    }
    if (const btPersistentManifold* m = at(kPoints)) {
        const char* p = reinterpret_cast<const char*>(m);
        // What the pass reads of a point lies in its first 128 bytes.
        for (int k = 1; k < m->getNumContacts(); ++k) {
            prefetchLine(p + kPoint * k);
            prefetchLine(p + kPoint * k + 64);
            prefetchLine(p + kPoint * k + 127);
        }
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) {
            const char* obj = reinterpret_cast<const char*>(o);
            prefetchLine(obj + ObjectLayout::activation());
            prefetchLine(obj + ObjectLayout::user());
        }
    }
    if (const btPersistentManifold* m = at(kTags))
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) prefetchLine(tagOf(o));
    if (const btPersistentManifold* m = at(kBodies))
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (const ObjectTag* t = tagOf(o); t && t->body && !t->sole) prefetchLine(&t->body->children);
    if (const btPersistentManifold* m = at(kChildren))
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (const ObjectTag* t = tagOf(o); t && t->body && !t->sole) prefetchLine(t->body->children.data());
    if (const btPersistentManifold* m = at(kRecords)) {
        const int fed = m->m_companionIdB == lastPass ? m->m_companionIdA : 0;
        if (fed > 0 && static_cast<std::size_t>(fed) <= pairs.slots.size())
            prefetchStateForPass(pairs.slots[static_cast<std::size_t>(fed - 1)]);
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (const ColliderRec* rec = soleCollider(tagOf(o))) {
                prefetchLine(rec);
                prefetchLine(&rec->key.trigger);
            }
    }
    if (const btPersistentManifold* m = at(kObjects))
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (const ColliderRec* rec = soleCollider(tagOf(o)); rec && rec->objectAt == structure && rec->objectNow)
                prefetchLine(&rec->objectNow->tag());
}

/// A component's flags and class, which lie within its first 64 bytes, maybe across two lines.
void prefetchComponent(const Component* c) {
    prefetchLine(c);
    prefetchLine(reinterpret_cast<const char*>(c) + 63);
}

/// What a delivery reads of a scene object: its flags and its tag.
void prefetchObject(const GameObject& o) {
    prefetchLine(&o);
    prefetchLine(&o.tag());
}

/// Calls `fn` on each scene object of a pair that hears it, while the pointers read at this structure hold.
template <class F> void forHearing(const PairState& st, std::uint64_t structure, F&& fn) {
    for (const PairSide* s : {&st.a, &st.b})
        if (s->listenVersion == structure) {
            if (s->objectListens && s->objectNow) fn(*s->objectNow);
            if (s->bodyListens && s->bodyObjectNow) fn(*s->bodyObjectNow);
        }
}

/// Stage by stage along what a delivery reads: the pair state twenty-four places ahead; its sides' scene
/// objects, the components that answer and its points twelve ahead.
void prefetchPairs(const PairTable& pairs, std::size_t i, std::uint64_t structure) {
    constexpr std::size_t kState = 24, kObjects = 12;
    const std::size_t n = pairs.order.size();
    auto ahead = [&](std::size_t k) -> const PairState& { return pairs.slots[pairs.order[i + k]]; };
    if (i + kState < n) prefetchState(ahead(kState));
    if (i + kObjects < n) {
        const PairState& st = ahead(kObjects);
        forHearing(st, structure, [](const GameObject& o) { prefetchObject(o); });
        for (const PairSide* s : {&st.a, &st.b})
            if (s->listenVersion == structure && hears(*s))
                for (const Component* c : s->heardNow)
                    if (c) prefetchComponent(c);
        prefetchLine(st.points.data());
    }
}

/// The contact pass a manifold was last read in, kept beside the slot it fed.
int passMark(std::uint64_t pass) { return static_cast<int>(pass & 0x3fffffffu) + 1; }

/// What a manifold fed: 0 nothing, -1 several pairs, else the slot plus one.
constexpr int kFedSeveral = -1;

} // namespace

// ---- muted colliders ------------------------------------------------------------------------------------

void BulletState::muteIfUnheard(ColliderRec& rec, const GameObject& object) {
    if (listens(object)) return;
    rec.tag.muted = true;
    muted.push_back(&rec);
}

void BulletState::unmuteHeard(World& w) {
    if (muted.empty() || mutedAtStructure == w.structureVersion()) return;
    mutedAtStructure = w.structureVersion();
    std::size_t kept = 0;
    for (ColliderRec* rec : muted) {
        GameObject* o = rec->object.get();
        if (!o || !listens(*o)) {
            muted[kept++] = rec;
            continue;
        }
        rec->tag.muted = false;
        ++shapeEpoch;
        if (rec->own && rec->own->getBroadphaseHandle()) world.refreshBroadphaseProxy(rec->own.get());
    }
    muted.resize(kept);
}

// ---- the pair table -------------------------------------------------------------------------------------

std::uint32_t PairTable::add(const PairKey& key) {
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    PairState& st = slots[slot];
    st.key = key;
    st.live = true;
    st.seen = 0;
    byKey.emplace(key, slot);
    fresh.push_back(slot);
    return slot;
}

void PairTable::release(std::uint32_t slot) {
    PairState& st = slots[slot];
    byKey.erase(st.key);
    st.a = PairSide{};
    st.b = PairSide{};
    st.points.clear(); // keeps its room for the next pair in this slot
    st.manifold = nullptr;
    st.feeds = 0;
    st.seen = 0;
    st.live = false;
    free.push_back(slot);
}

void PairTable::mergeFresh() {
    if (fresh.empty()) return;
    auto byKeyOrder = [this](std::uint32_t x, std::uint32_t y) { return slots[x].key < slots[y].key; };
    std::sort(fresh.begin(), fresh.end(), byKeyOrder);
    const std::size_t old = order.size();
    order.insert(order.end(), fresh.begin(), fresh.end());
    std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(old), order.end(), byKeyOrder);
    fresh.clear();
}

// ---- the contact pass -----------------------------------------------------------------------------------

void BulletState::trackContacts(World& w) {
    ++contactStep;
    const int thisPass = passMark(contactStep), lastPass = passMark(contactStep - 1);
    // Taking sleeping pairs over is sound only while nothing they were read with has changed.
    const bool takeOver = contactEpoch == shapeEpoch;
    const std::uint64_t structure = w.structureVersion(); // no hook runs in the pass below
    contactEpoch = shapeEpoch;
    const bool freshSides = ownersMoved;
    ownersMoved = false;
    const auto predictive = world.predictiveManifolds();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        prefetchManifolds(dispatcher, pairs, i, manifolds, lastPass, structure);
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0 || std::binary_search(predictive.begin(), predictive.end(), m)) continue;
        const ObjectTag* t0 = tagOf(m->getBody0());
        const ObjectTag* t1 = tagOf(m->getBody1());
        if (!t0 || !t1) continue;
        const int fedBefore = m->m_companionIdB == lastPass ? m->m_companionIdA : kFedSeveral;
        m->m_companionIdB = thisPass;
        // Both sides slept through the step: Bullet did not touch the manifold, so it feeds what it fed.
        if (takeOver && fedBefore != kFedSeveral && restedThroughStep(m->getBody0()) &&
            restedThroughStep(m->getBody1())) {
            if (fedBefore == 0) continue;
            PairState& st = pairs.slots[static_cast<std::size_t>(fedBefore - 1)];
            if (st.live && st.manifold == m && st.feeds == 1 && st.seen == contactStep - 1) {
                // The records it was read with still stand (any change would have moved the epoch), and a
                // sleeping side moves at no speed.
                st.seen = contactStep;
                st.entering = false;
                restSide(st.a, *st.recA, structure);
                restSide(st.b, *st.recB, structure);
                continue;
            }
        }
        // Pairs that push nothing pass through each other, and Bullet would keep the point where they met
        // as an ever deeper one; such pairs always meet again next step, so only this step's points count.
        struct ClearAfter {
            btPersistentManifold* m;
            bool on;
            ~ClearAfter() {
                if (on) m->clearManifold();
            }
        } clearAfter{m, !dispatcher.needsResponse(m->getBody0(), m->getBody1())};
        PairKey lastKey{};
        PairState* st = nullptr;
        int fed = 0;
        // Whether two colliders pair does not depend on the point: with one collider a side, it is asked once.
        const bool fixedSides = t0->sole && t1->sole;
        bool asked = false, paired = false;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderRec* c0 = colliderFor(t0, p.m_index0, p.m_partId0, p.m_positionWorldOnA);
            ColliderRec* c1 = colliderFor(t1, p.m_index1, p.m_partId1, p.m_positionWorldOnB);
            if (!asked) {
                paired = pairable(physics, c0, c1);
                asked = fixedSides;
            }
            if (!paired) {
                if (fixedSides) break;
                continue;
            }
            const bool trigger = c0->key.trigger || c1->key.trigger;
            if (p.getDistance() > (trigger ? btScalar(0) : kTouchDistance)) continue;
            const bool swap = c1->serial < c0->serial;
            ColliderRec* a = swap ? c1 : c0;
            ColliderRec* b = swap ? c0 : c1;
            PairKey key{a->serial, b->serial, trigger};
            if (!st || !(key == lastKey)) {
                std::uint32_t slot;
                if (fedBefore > 0 && static_cast<std::size_t>(fedBefore) <= pairs.slots.size() &&
                    pairs.slots[static_cast<std::size_t>(fedBefore - 1)].live &&
                    pairs.slots[static_cast<std::size_t>(fedBefore - 1)].key == key) {
                    slot = static_cast<std::uint32_t>(fedBefore - 1);
                } else if (auto found = pairs.byKey.find(key); found != pairs.byKey.end()) {
                    slot = found->second;
                } else {
                    slot = pairs.add(key);
                }
                st = &pairs.slots[slot];
                lastKey = key;
                fed = fed == 0 ? static_cast<int>(slot) + 1 : fed == static_cast<int>(slot) + 1 ? fed : kFedSeveral;
                if (st->seen != contactStep) {
                    // First touch of this pair this step: it enters unless it touched at the last step.
                    st->entering = st->seen == 0;
                    st->seen = contactStep;
                    st->points.clear();
                    st->manifold = m;
                    st->feeds = 0;
                    st->recA = a;
                    st->recB = b;
                    updateSide(st->a, *a, st->entering || freshSides, structure);
                    updateSide(st->b, *b, st->entering || freshSides, structure);
                    // Who hears of it as last worked out: a guess that only decides where normals get turned.
                    st->pointsTurned = !hears(st->a) && hears(st->b);
                }
                if (st->manifold != m || st->feeds == 0) ++st->feeds;
                if (st->manifold != m) st->manifold = nullptr;
            }
            if (trigger) continue;
            // The manifold's normal points from its second object toward its first.
            ContactPoint cp;
            cp.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            cp.normal = fromBt(swap != st->pointsTurned ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            cp.separation = p.getDistance();
            st->points.push_back(cp);
        }
        m->m_companionIdA = fed;
    }
    pairs.mergeFresh();
    // In pair order: touching pairs enter or stay, the others exit and are forgotten. Hooks may switch
    // colliders off or cast rays; neither touches this table.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs.order.size(); ++i) {
        prefetchPairs(pairs, i, w.structureVersion());
        const std::uint32_t slot = pairs.order[i];
        PairState& st = pairs.slots[slot];
        const bool trigger = st.key.trigger;
        if (st.seen == contactStep) {
            deliver(w, eventOf(trigger, st.entering ? 0 : 1), trigger, st, true, scratch);
            pairs.order[kept++] = slot;
        } else {
            deliver(w, eventOf(trigger, 2), trigger, st, false, scratch);
            pairs.release(slot);
        }
    }
    pairs.order.resize(kept);
}

} // namespace plat::bullet
