// The Bullet backend's contacts: touching collider pairs after each step, and their enter, stay and exit hooks.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/backend/bullet/BulletState.h"

#include <algorithm>

namespace plat::bullet {

namespace {

/// Solid pairs count as touching this close; trigger pairs only while they overlap.
constexpr btScalar kTouchDistance = 0.01f;

const ObjectTag* tagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

/// The collider behind one side of a contact point: the object's own, or the compound child it names.
ColliderRec* colliderFor(const ObjectTag* tag, int index, int part) {
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const auto& children = tag->body->children;
    // A compound names its child (part -1); a triangle of a mesh child overwrites that with its own index.
    if (part == -1 && index >= 0 && static_cast<std::size_t>(index) < children.size()) return children[index];
    for (ColliderRec* c : children)
        if (c->concave) return c;
    return children.empty() ? nullptr : children.front();
}

/// Fills one side of a pair from its collider; the references once, the changing values every step.
void updateSide(PairSide& s, const ColliderRec& rec, bool first) {
    const BodyRec* b = rec.owner;
    if (first) {
        s.collider = rec.ref;
        s.object = rec.object;
        if (b) s.body = b->ref, s.bodyObject = b->object;
    }
    s.velocity = !b ? Vec3(0.f) : b->kinematic ? fromBt(b->body->getLinearVelocity()) : b->preStepVelocity;
    // Kept for the exit of a side that is destroyed by then.
    if (GameObject* o = rec.object.get(); o && s.tag != o->tag()) s.tag = o->tag();
}

/// Whether any component of the object answers a contact hook (overrides one).
bool listens(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->classInfo().hooks & kHookContacts) return true;
    return false;
}

/// Whether a side's object and its body's object listen, worked out again only when the scene's structure
/// (which components are where) has changed.
void refreshListening(const World& w, PairSide& s) {
    if (s.listenVersion == w.structureVersion()) return;
    s.listenVersion = w.structureVersion();
    GameObject* o = s.object.get();
    GameObject* b = s.bodyObject.get();
    s.objectListens = o && listens(*o);
    s.bodyListens = b && b != o && listens(*b);
}

ContactEvent eventOf(bool trigger, int phase) {
    static constexpr ContactEvent kTrigger[] = {ContactEvent::TriggerEnter, ContactEvent::TriggerStay,
                                                ContactEvent::TriggerExit};
    static constexpr ContactEvent kCollision[] = {ContactEvent::CollisionEnter, ContactEvent::CollisionStay,
                                                  ContactEvent::CollisionExit};
    return trigger ? kTrigger[phase] : kCollision[phase];
}

/// Hands one pair's event to both sides: each collider's object, and for collisions its body's object too.
void deliver(World& w, ContactEvent event, bool trigger, PairState& st, bool withPoints) {
    auto send = [&](PairSide& self, const PairSide& other, bool flip) {
        refreshListening(w, self);
        GameObject* target = self.object.get();
        GameObject* bodyObject = trigger ? nullptr : self.bodyObject.get();
        const bool toTarget = target && self.objectListens;
        const bool toBody = bodyObject && bodyObject != target && self.bodyListens;
        if (!toTarget && !toBody) return; // nobody on this side answers: no contact to build
        Contact c;
        c.collider = other.collider;
        c.object = other.object;
        GameObject* otherObject = other.object.get();
        c.tag = otherObject ? otherObject->tag() : other.tag;
        c.body = other.body;
        c.thisCollider = self.collider;
        c.relativeVelocity = self.velocity - other.velocity;
        if (withPoints) {
            c.points = st.points;
            if (flip)
                for (ContactPoint& p : c.points) p.normal = -p.normal;
        }
        if (toTarget) w.deliverContact(*target, event, c);
        // The target's hook may have changed the scene: look at the body's object afresh.
        if (toBody)
            if (GameObject* b = self.bodyObject.get(); b && b != self.object.get()) {
                refreshListening(w, self);
                if (self.bodyListens) w.deliverContact(*b, event, c);
            }
    };
    send(st.a, st.b, false);
    send(st.b, st.a, true);
}

} // namespace

void BulletState::trackContacts(World& w) {
    ++contactStep;
    const auto predictive = world.predictiveManifolds();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0 || std::binary_search(predictive.begin(), predictive.end(), m)) continue;
        const ObjectTag* t0 = tagOf(m->getBody0());
        const ObjectTag* t1 = tagOf(m->getBody1());
        if (!t0 || !t1) continue;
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
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderRec* c0 = colliderFor(t0, p.m_index0, p.m_partId0);
            ColliderRec* c1 = colliderFor(t1, p.m_index1, p.m_partId1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!c0->owner && !c1->owner) continue;
            if (c0->owner && c0->owner == c1->owner) continue;
            const bool trigger = c0->key.trigger || c1->key.trigger;
            if (p.getDistance() > (trigger ? btScalar(0) : kTouchDistance)) continue;
            if (!physics.layersCollide(c0->layer, c1->layer)) continue;
            const bool swap = c1->serial < c0->serial;
            ColliderRec* a = swap ? c1 : c0;
            ColliderRec* b = swap ? c0 : c1;
            PairKey key{a->serial, b->serial, trigger};
            if (!st || !(key == lastKey)) {
                st = &pairs[key];
                lastKey = key;
                if (st->seen != contactStep) {
                    // First touch of this pair this step: it enters unless it touched at the last step.
                    st->entering = st->seen == 0;
                    st->seen = contactStep;
                    st->points.clear();
                    updateSide(st->a, *a, st->entering);
                    updateSide(st->b, *b, st->entering);
                }
            }
            if (trigger) continue;
            // The manifold's normal points from its second object toward its first.
            ContactPoint cp;
            cp.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            cp.normal = fromBt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            cp.separation = p.getDistance();
            st->points.push_back(cp);
        }
    }
    // In pair order: touching pairs enter or stay, the others exit and are forgotten. Hooks may switch
    // colliders off or cast rays; neither touches this table.
    for (auto it = pairs.begin(); it != pairs.end();) {
        const PairKey& key = it->first;
        PairState& st = it->second;
        if (st.seen == contactStep) {
            deliver(w, eventOf(key.trigger, st.entering ? 0 : 1), key.trigger, st, true);
            ++it;
        } else {
            deliver(w, eventOf(key.trigger, 2), key.trigger, st, false);
            it = pairs.erase(it);
        }
    }
}

} // namespace plat::bullet
