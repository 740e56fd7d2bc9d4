// The Bullet backend's step around the simulation: transforms and values in, forces and drag, poses out.
//
// Sections: bringing records up to date; transforms in; forces, gravity and drag; poses out; bounds and waking.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/backend/bullet/BulletState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace plat::bullet {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// What `ref.get()` gives for a record's handle, looked up inline: a record's handle is always set, and names
/// a component of the world the backend serves (`w`, once known).
template <class T> [[gnu::always_inline]] inline T* liveOf(const World* w, const Ref<T>& ref) {
    return w ? static_cast<T*>(w->resolveComponent(ref.slot())) : ref.get();
}

/// The collider object's pose in the body's unscaled frame, from the local values between them (exact, so
/// that an unchanged hierarchy reads the same every step whatever the body's world pose).
void relativePose(GameObject& from, GameObject& bodyObject, Vec3 bodyScale, Vec3& pos, Quat& rot) {
    pos = Vec3(0.f);
    rot = identityQuat();
    if (&from == &bodyObject) return;
    Mat4 m(1.f);
    for (GameObject* o = &from; o && o != &bodyObject; o = o->parent()) {
        m = o->transform().localMatrix() * m;
        rot = o->transform().localRotation() * rot;
    }
    pos = Vec3(m[3]) * bodyScale;
}

ShapeKey keyFor(const Collider& c, const BodyRec* owner, const Vec3* knownScale) {
    // Made in place: a copy of the description just written would read it back in wider pieces than it was
    // written in, and wait for the stores.
    ShapeKey k{.desc = c.shapeDesc()};
    k.vertexCount = k.desc.vertices ? k.desc.vertices->size() : 0;
    k.indexCount = k.desc.indices ? k.desc.indices->size() : k.desc.indices32 ? k.desc.indices32->size() : 0;
    k.desc.vertices = nullptr;
    k.desc.indices = nullptr;
    k.desc.indices32 = nullptr;
    k.scale = knownScale ? *knownScale : c.transform().lossyScale();
    k.trigger = c.isTrigger;
    k.onBody = owner != nullptr;
    // Only a triangle mesh is built differently on a dynamic body (as its hull).
    k.onDynamicBody = k.desc.shape == ColliderShape::TriangleMesh && owner && !owner->kinematic;
    return k;
}

/// Whether two keys hold the same values, counting a value that is not a number as equal to another such: a
/// collider whose values made no shape is not built (and warned about) again while they stay as they are.
bool sameValues(ShapeKey a, ShapeKey b) {
    auto settle = [](float& x, float& y) {
        if (std::isnan(x) && std::isnan(y)) x = y = 0.f;
    };
    for (int i = 0; i < 3; ++i) {
        settle(a.desc.center[i], b.desc.center[i]);
        settle(a.desc.size[i], b.desc.size[i]);
        settle(a.scale[i], b.scale[i]);
    }
    settle(a.desc.radius, b.desc.radius);
    settle(a.desc.height, b.desc.height);
    return a == b;
}

/// Whether a transform from `o` up to, not including, `stop` (nullptr: the root) was written after `since`.
bool movedSince(const GameObject& o, const GameObject* stop, std::uint64_t since) {
    for (const GameObject* g = &o; g && g != stop; g = g->parent())
        if (g->transform().writeStamp() > since) return true;
    return false;
}

// The per-record loops below read a little of many heap blocks (records, components, scene objects, Bullet's
// bodies); asking for them some places ahead, in stages along the chain of pointers, keeps a large scene from
// waiting on memory at every record.

void prefetchLines(const void* p, std::size_t bytes) {
    const char* at = static_cast<const char*>(p);
    for (std::size_t i = 0; i < bytes; i += 64) prefetchLine(at + i);
}

/// Where a Bullet object keeps its activation state, tag and handle (Bullet's own layout, for prefetching only).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct BodyLayout : btCollisionObject {
    static std::size_t activation() { return offsetof(BodyLayout, m_activationState1); }
    static std::size_t user() { return offsetof(BodyLayout, m_userObjectPointer); }
    static std::size_t handle() { return offsetof(BodyLayout, m_broadphaseHandle); }
};
#pragma GCC diagnostic pop

/// Which pass asks for a Bullet body, and so which of its lines.
enum class BodyLines { None, Forces, Poses };

/// The lines of a Bullet body that a pass reads: its activation state always; for a body that moved, the
/// inverse inertia and the velocities (forces) or its pose and the velocities (poses).
void prefetchBtBody(const btRigidBody* b, BodyLines lines, bool moved) {
    if (!b || lines == BodyLines::None) return;
    prefetchLine(reinterpret_cast<const char*>(b) + BodyLayout::activation());
    if (!moved) return;
    // The two velocities follow each other.
    const char* velocities = reinterpret_cast<const char*>(&b->getLinearVelocity());
    prefetchLine(velocities);
    prefetchLine(velocities + 2 * sizeof(btVector3) - 1);
    const char* more = reinterpret_cast<const char*>(
        lines == BodyLines::Forces ? static_cast<const void*>(&b->getInvInertiaTensorWorld())
                                   : static_cast<const void*>(&b->getWorldTransform()));
    prefetchLine(more);
    prefetchLine(more + 63);
}

/// Asks for every cache line that the bytes from `p` on touch (a record need not start a line).
void prefetchSpan(const void* p, std::size_t bytes) {
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(p);
    for (std::uintptr_t at = from & ~std::uintptr_t{63}; at < from + bytes; at += 64)
        prefetchLine(reinterpret_cast<const void*>(at));
}

/// How much of the start of a record a pass reads: a collider's sync up to the owner's scale its pose was
/// read with; a body's sync up to its settings, the forces up to the velocity, the write-back up to the pose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
template <class Rec> constexpr std::size_t recordBytes(BodyLines lines) {
    if constexpr (std::is_same_v<Rec, ColliderRec>) return offsetof(ColliderRec, posedOwnerScale) + sizeof(Vec3);
    else if (lines == BodyLines::None)
        return std::max(offsetof(BodyRec, freezeRotation), offsetof(BodyRec, activeBeforeStep)) + 1;
    else if (lines == BodyLines::Forces) return offsetof(BodyRec, preStepVelocity) + sizeof(Vec3);
    else return offsetof(BodyRec, lastRot) + sizeof(Quat);
}
#pragma GCC diagnostic pop

/// A record twenty-four places ahead, its component twelve ahead, and for a collider its object's tag and
/// layer (which follows the tag) six ahead.
template <class Rec>
void prefetchRecords(const World* w, const SerialTable<Rec>& table, std::size_t i, BodyLines lines) {
    constexpr std::size_t kRecord = 24, kComponent = 12, kObject = 6;
    if (const Rec* r = table.place(i + kRecord)) prefetchSpan(r, recordBytes<Rec>(lines));
    if (const Rec* r = table.place(i + kComponent)) {
        if (const Component* c = liveOf(w, r->ref)) prefetchLines(c, 128);
        // Whether it moved in the last step (for the forces) or this one (for the poses): a guess that only
        // decides what is asked for.
        if constexpr (std::is_same_v<Rec, BodyRec>) prefetchBtBody(r->body.get(), lines, r->activeBeforeStep);
    }
    if constexpr (std::is_same_v<Rec, ColliderRec>)
        if (const Rec* r = table.place(i + kObject))
            if (const Component* c = liveOf(w, r->ref)) {
                const char* tag = reinterpret_cast<const char*>(&c->gameObject().tag());
                prefetchLine(tag);
                prefetchLine(tag + sizeof(std::string));
            }
}

/// Stage by stage along what the bounds read of a collision object: the lines of its handle and its tag
/// twelve places ahead, then its tag's body (the line with its child list) and its handle's box six ahead.
void prefetchObjects(const btCollisionObjectArray& all, int i) {
    constexpr int kObject = 12, kTag = 6;
    if (i + kObject < all.size()) {
        const btCollisionObject* o = all[i + kObject];
        prefetchLine(reinterpret_cast<const char*>(o) + BodyLayout::user());
        prefetchLine(reinterpret_cast<const char*>(o) + BodyLayout::handle());
    }
    if (i + kTag < all.size()) {
        const btCollisionObject* o = all[i + kTag];
        if (const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer())) {
            prefetchLine(tag);
            if (tag->body) prefetchLine(&tag->body->children);
        }
        if (const btBroadphaseProxy* h = o->getBroadphaseHandle())
            prefetchLines(&h->m_aabbMin, 2 * sizeof(btVector3));
    }
}

int depthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

/// The body's scene object and its depth, looked at again when the scene's structure has changed since
/// (always without a world to ask).
void noteObject(BodyRec& b, Rigidbody& rb, const World* game, std::uint64_t structure) {
    if (game && b.objectAt == structure) return;
    b.objectNow = &rb.gameObject(), b.depth = depthOf(*b.objectNow), b.objectAt = structure;
}

} // namespace

// ---- bringing records up to date ------------------------------------------------------------------------

bool BulletState::sync(bool full) {
    if (!full && !pending) return false;
    pending = false;
    bool changed = false;
    // No transform written and no object moved in the hierarchy since the last full pass: every pose and
    // scale read then still holds, so only values, owners and new records are looked at.
    const bool sameStructure = full && game && game->structureVersion() == syncedStructure;
    posesStand = sameStructure && game->transformWrites() == syncedWrites;
    bodiesStand = posesStand || (sameStructure && backOnly && game->transformWrites() == backWrites);
    if (layerVersion != physics.layerMatrixVersion()) refreshLayers();
    // By place: a record dropped on the way leaves a gap, and none joins during these loops.
    for (std::size_t i = 0; i < bodies.places(); ++i) {
        if (full) prefetchRecords(game, bodies, i, BodyLines::None);
        if (BodyRec* rec = bodies.place(i)) changed |= syncBody(*rec, full);
    }
    for (std::size_t i = 0; i < colliders.places(); ++i) {
        if (full) prefetchRecords(game, colliders, i, BodyLines::None);
        if (ColliderRec* rec = colliders.place(i)) changed |= syncCollider(*rec, full);
    }
    // Cleared first: anything the loop marks waits for the next pass, as it would in the loop's own order.
    const bool shapesToLookAt = shapeWork;
    shapeWork = false;
    if (shapesToLookAt) {
        for (auto& [s, b] : bodies) {
            if (b->childMoved) {
                b->childMoved = false;
                if (!b->shapeDirty && b->compound && b->body) {
                    b->compound->recalculateLocalAabb();
                    b->body->activate(true);
                    world.updateSingleAabb(b->body.get());
                }
            }
            if (b->shapeDirty) rebuildCompound(*b), changed = true;
        }
    }
    if (full && !bodiesStand)
        for (auto& [s, b] : bodies) teleportBody(*b);
    syncJoints();
    if (full && game) syncedWrites = game->transformWrites(), syncedStructure = game->structureVersion();
    if (full) backOnly = false;
    posesStand = bodiesStand = false;
    return changed;
}

bool BulletState::syncBody(BodyRec& rec, bool full) {
    Rigidbody* rb = liveOf(game, rec.ref);
    if (!rb) {
        dropBody(rec);
        return true;
    }
    if (!rec.body) {
        createBody(rec, *rb);
        return true;
    }
    if (full) applyBodySettings(rec, *rb);
    return false;
}

bool BulletState::syncCollider(ColliderRec& rec, bool full) {
    Collider* c = liveOf(game, rec.ref);
    if (!c) {
        dropCollider(rec);
        return true;
    }
    if (rec.built && !full) return false;
    // Which body a collider belongs to changes only with the scene's structure or with bodies coming and going.
    const std::uint64_t structure = game ? game->structureVersion() : 0;
    if (!game || rec.foundAtStructure != structure || rec.foundAtBodies != bodiesVersion) {
        rec.foundOwner = bodyOf(c->attachedRigidbody());
        rec.foundAtStructure = structure;
        rec.foundAtBodies = bodiesVersion;
    }
    BodyRec* owner = rec.foundOwner;
    ShapeKey key = keyFor(*c, owner, bodiesStand && rec.built ? &rec.key.scale : nullptr);
    bool rebuilt = false;
    if (!rec.built || owner != rec.owner || (!(key == rec.key) && (rec.shape || !sameValues(key, rec.key)))) {
        buildCollider(rec, *c, owner, key);
        rebuilt = true;
    } else if (c->gameObject().layer() != rec.layer) {
        relayer(rec, c->gameObject().layer());
    }
    if (!rec.shape) return rebuilt;

    if (rebuilt) rec.posedAt = 0;
    if (rec.inCompound) {
        if (!rebuilt && posesStand) return false;
        // Only the write-back moved anything: what the check below would find, unless it would read afresh.
        if (!rebuilt && bodiesStand && rec.posedAt && rec.posedOwnerScale == rec.posedOwnerScale) return false;
        GameObject& bodyObject = liveOf(game, rec.owner->ref)->gameObject();
        // Nothing between it and its body written since the last read, and the body's scale as it was: the
        // pose read now would be the pose read then.
        const Vec3 ownerScale = bodyObject.transform().lossyScale();
        if (!rebuilt && game && rec.posedAt && ownerScale == rec.posedOwnerScale &&
            !movedSince(c->gameObject(), &bodyObject, rec.posedAt))
            return false;
        if (game) rec.posedAt = game->transformWrites(), rec.posedOwnerScale = ownerScale;
        Vec3 p;
        Quat q;
        relativePose(c->gameObject(), bodyObject, ownerScale, p, q);
        if (!rebuilt && p == rec.relPos && q == rec.relRot) return false;
        rec.relPos = p;
        rec.relRot = q;
        rec.local = toBt(p, q) * rec.offset;
        BodyRec& body = *rec.owner;
        boundsMoved = true;
        if (!body.shapeDirty && body.compound && rec.childIndex >= 0) {
            body.compound->updateChildTransform(rec.childIndex, rec.local, false);
            body.childMoved = true; // the compound's box and the body's, once all children have moved
            shapeWork = true;
        } else if (!body.compound) {
            body.shapeDirty = true; // a body's own shape moved off its origin: it needs a compound now
            shapeWork = true;
        }
        return rebuilt;
    }
    if (rebuilt || !rec.own || posesStand) return rebuilt;
    // ---- transforms in: a static or trigger collider is teleported to its transform.
    if (game && rec.posedAt && !movedSince(c->gameObject(), nullptr, rec.posedAt)) return false;
    if (game) rec.posedAt = game->transformWrites();
    Transform& tr = c->transform();
    Vec3 p = tr.position();
    Quat q = tr.rotation();
    if (p == rec.lastPos && q == rec.lastRot) return false;
    rec.lastPos = p;
    rec.lastRot = q;
    boundsMoved = true;
    btCollisionObject& o = *rec.own;
    bool solid = !rec.key.trigger && !rec.owner;
    if (solid) wakeAround(o); // what rested on it at the old place
    btTransform t = toBt(p, q) * rec.offset;
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    world.updateSingleAabb(&o);
    if (solid) wakeAround(o);
    return false;
}

void BulletState::relayer(ColliderRec& rec, int layer) {
    rec.layer = layer;
    if (rec.own) {
        setTagLayers(rec.tag, 1u << layer);
        world.refreshBroadphaseProxy(rec.own.get());
        // What slept on a solid collider may no longer meet it and falls.
        if (!rec.key.trigger && !rec.owner) wakeAround(*rec.own);
    } else if (rec.inCompound && rec.owner) {
        setTagLayers(rec.tag, 1u << layer);
        std::uint32_t layers = 0;
        for (ColliderRec* c : rec.owner->children) layers |= 1u << c->layer;
        setTagLayers(rec.owner->tag, layers);
        world.refreshBroadphaseProxy(rec.owner->body.get());
        rec.owner->body->activate(true);
    }
}

void BulletState::refreshLayers() {
    layerVersion = physics.layerMatrixVersion();
    for (auto& [s, c] : colliders)
        if (c->own) {
            setTagLayers(c->tag, c->tag.layers);
            world.refreshBroadphaseProxy(c->own.get());
        }
    for (auto& [s, b] : bodies)
        if (b->body) {
            setTagLayers(b->tag, b->tag.layers);
            world.refreshBroadphaseProxy(b->body.get());
            b->body->activate(true);
        }
}

// ---- transforms in --------------------------------------------------------------------------------------

void BulletState::teleportBody(BodyRec& rec) {
    Rigidbody* rb = liveOf(game, rec.ref);
    if (!rb || !rec.body) return;
    Transform& tr = rb->transform();
    Vec3 p = tr.position();
    Quat q = tr.rotation();
    if (p == rec.lastPos && q == rec.lastRot) return;
    rec.lastPos = p;
    rec.lastRot = q;
    boundsMoved = true;
    rec.inertiaStale = true;
    btRigidBody& b = *rec.body;
    btTransform t = toBt(p, q);
    b.setWorldTransform(t);
    // A kinematic body keeps the pose it had after the last step here, so that Bullet derives its velocity.
    if (!rec.kinematic) b.setInterpolationWorldTransform(t);
    b.activate(true);
    world.updateSingleAabb(&b);
}

// ---- forces, gravity and drag ---------------------------------------------------------------------------

void BulletState::integrate(float dt) {
    const Vec3 g = physics.gravity();
    for (std::size_t i = 0; i < bodies.places(); ++i) {
        prefetchRecords(game, bodies, i, BodyLines::Forces);
        BodyRec* recPtr = bodies.place(i);
        if (!recPtr) continue;
        BodyRec& rec = *recPtr;
        Rigidbody* rb = liveOf(game, rec.ref);
        rec.activeBeforeStep = false;
        rec.preStepVelocity = Vec3(0.f);
        if (!rb || !rec.body) continue;
        btRigidBody& b = *rec.body;
        bool wake = rb->takeWake();
        // Nothing asked for leaves every pending value at zero: only what was asked for is taken and cleared.
        Rigidbody::Pending f;
        if (rb->pending().any) {
            f = rb->pending();
            rb->clearPending();
        }
        if (rec.kinematic) continue;
        if (wake || f.any) b.activate(true);
        if (!b.isActive()) continue;
        rec.activeBeforeStep = true;
        boundsMoved = true;
        // Bullet brings the world inertia up to date whenever it moves a body; only a pose set from outside
        // leaves it behind.
        if (rec.inertiaStale) b.updateInertiaTensor(), rec.inertiaStale = false;
        const btMatrix3x3& invI = b.getInvInertiaTensorWorld();

        Vec3 v = rb->velocity();
        Vec3 w = rb->angularVelocity();
        if (rb->useGravity) v += g * dt;
        v += f.acceleration * dt + f.velocityChange;
        w += fromBt(invI * toBt(f.torque * dt + f.angularImpulse)) + f.angularAcceleration * dt + f.angularVelocityChange;
        v *= 1.f / (1.f + std::max(0.f, std::isfinite(rb->drag) ? rb->drag : 0.f) * dt);
        w *= 1.f / (1.f + std::max(0.f, std::isfinite(rb->angularDrag) ? rb->angularDrag : 0.f) * dt);
        if (rec.freezeRotation) w = Vec3(0.f);
        float maxW = std::isfinite(rb->maxAngularVelocity) ? std::max(0.f, rb->maxAngularVelocity) : 50.f;
        float speed = glm::length(w);
        if (speed > maxW) w *= maxW / speed;
        b.setLinearVelocity(toBt(v));
        b.setAngularVelocity(toBt(w));
        rec.preStepVelocity = v;
    }
}

// ---- poses out ------------------------------------------------------------------------------------------

void BulletState::writeBack() {
    // Nothing written since the pass before the step: every write from here to the end is this one's own.
    const bool clean = game && game->transformWrites() == syncedWrites && game->structureVersion() == syncedStructure;
    if (!writeBackFlat()) {
        std::vector<std::pair<int, BodyRec*>>& moved = movedBodies;
        moved.clear();
        bool nested = false;
        const std::uint64_t structure = game ? game->structureVersion() : 0; // no write below changes it
        for (std::size_t i = 0; i < bodies.places(); ++i) {
            prefetchRecords(game, bodies, i, BodyLines::Poses);
            BodyRec* b = bodies.place(i);
            if (!b) continue;
            Rigidbody* rb = liveOf(game, b->ref);
            if (!rb || !b->body || b->kinematic) continue;
            if (b->activeBeforeStep) {
                noteObject(*b, *rb, game, structure);
                moved.emplace_back(b->depth, b);
                nested |= moved.back().first != moved.front().first;
            }
            else if (const bool asleep = !b->body->isActive(); rb->isSleeping() != asleep)
                rb->storeState(rb->velocity(), rb->angularVelocity(), asleep); // else it would store what it holds
            if (b->body->isActive()) boundsMoved = true; // woken in the step
        }
        // Parents first, so that a parent's write does not move a child body after the child has written.
        // (All at one depth, they are in order already.)
        if (nested) std::stable_sort(moved.begin(), moved.end(), [](auto& x, auto& y) { return x.first < y.first; });
        // All at one depth, no write moves another moved body, so each is read right after its own write; else
        // after all of them, and a body put back (after its warning) always after all.
        bool putBack = false;
        for (std::size_t k = 0; k < moved.size(); ++k) {
            if (k + 4 < moved.size()) {
                const BodyRec& next = *moved[k + 4].second;
                prefetchLines(next.body.get(), 128);
                prefetchLines(next.objectNow, 128);
            }
            BodyRec* rec = moved[k].second;
            if (!writeBody(*rec)) {
                moved[k].first = -1; // settled below
                putBack = true;
                continue;
            }
            if (!nested) settleBody(*rec);
        }
        if (nested || putBack)
            for (auto& [d, rec] : moved)
                if (nested || d < 0) settleBody(*rec);
        if (game && (oneDepthAt != structure || oneDepthBodies != bodiesVersion)) noteDepths();
    }
    backOnly = clean && game->structureVersion() == syncedStructure;
    if (game) backWrites = game->transformWrites();
}

void BulletState::noteDepths() {
    const std::uint64_t structure = game->structureVersion();
    oneDepthAt = structure;
    oneDepthBodies = bodiesVersion;
    oneDepth = true;
    int depth = -1;
    for (auto& [s, b] : bodies) {
        Rigidbody* rb = liveOf(game, b->ref);
        if (!rb) continue;
        noteObject(*b, *rb, game, structure);
        if (depth < 0) depth = b->depth;
        oneDepth &= b->depth == depth;
    }
}

bool BulletState::writeBackFlat() {
    const std::uint64_t structure = game ? game->structureVersion() : 0;
    if (!game || !oneDepth || oneDepthAt != structure || oneDepthBodies != bodiesVersion) return false;
    // The two passes of writeBack as one: with every body at one depth, no write moves another body, so each
    // is read right after its own write, and one put back (after its warning) after all.
    std::vector<BodyRec*>& putBack = putBackBodies;
    putBack.clear();
    for (std::size_t i = 0; i < bodies.places(); ++i) {
        prefetchRecords(game, bodies, i, BodyLines::Poses);
        if (const BodyRec* ahead = bodies.place(i + 6); ahead && ahead->objectNow) prefetchLines(ahead->objectNow, 128);
        BodyRec* b = bodies.place(i);
        if (!b) continue;
        Rigidbody* rb = liveOf(game, b->ref);
        if (!rb || !b->body || b->kinematic) continue;
        if (b->activeBeforeStep) {
            noteObject(*b, *rb, game, structure);
            if (writeBody(*b)) settleBody(*b);
            else putBack.push_back(b);
        }
        else if (const bool asleep = !b->body->isActive(); rb->isSleeping() != asleep)
            rb->storeState(rb->velocity(), rb->angularVelocity(), asleep); // else it would store what it holds
        if (b->body->isActive()) boundsMoved = true; // woken in the step
    }
    for (BodyRec* b : putBack) settleBody(*b);
    return true;
}

bool BulletState::writeBody(BodyRec& rec) {
    btRigidBody& b = *rec.body;
    Transform& tr = rec.objectNow->transform();
    const btTransform& t = b.getWorldTransform();
    Vec3 p = fromBt(t.getOrigin());
    Quat q = fromBt(t.getRotation());
    // Bullet takes a body whose box grew past its limit out of the simulation, for good.
    const bool dropped = b.getActivationState() == DISABLE_SIMULATION;
    if (dropped || !finite(p) || !std::isfinite(q.w) || !finite(fromBt(b.getLinearVelocity()))) {
        warn("Rigidbody on '" + liveOf(game, rec.ref)->gameObject().path() + "' left the simulation's range; it is put back");
        btTransform back = toBt(rec.lastPos, rec.lastRot);
        b.setWorldTransform(back);
        rec.inertiaStale = true;
        b.setInterpolationWorldTransform(back);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(ACTIVE_TAG); // back in range, it takes part again
        return false;
    }
    tr.setPosition(p);
    tr.setRotation(q);
    return true;
}

void BulletState::settleBody(BodyRec& rec) {
    Rigidbody& rb = *liveOf(game, rec.ref);
    Transform& tr = rec.objectNow->transform();
    // A scene root's world pose is its local one: the same values, read without the world caches.
    if (rec.objectNow->parent()) {
        rec.lastPos = tr.position();
        rec.lastRot = tr.rotation();
    } else {
        rec.lastPos = tr.localPosition();
        rec.lastRot = tr.localRotation();
    }
    btRigidBody& b = *rec.body;
    rb.storeState(fromBt(b.getLinearVelocity()), fromBt(b.getAngularVelocity()), !b.isActive());
}

// ---- bounds and waking ----------------------------------------------------------------------------------

void BulletState::updateBounds() {
    // Boxes change only when something moved, was woken, or joined or left.
    if (!boundsMoved && boundsEpoch == shapeEpoch && haveBounds) return;
    boundsMoved = false;
    boundsEpoch = shapeEpoch;
    haveBounds = false;
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        prefetchObjects(all, i);
        const btCollisionObject* o = all[i];
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        const btBroadphaseProxy* h = o->getBroadphaseHandle();
        if (!tag || tag->plane || !h) continue;
        if (tag->body && tag->body->children.empty()) continue;
        if (!haveBounds) {
            boundsMin = h->m_aabbMin, boundsMax = h->m_aabbMax, haveBounds = true;
        } else {
            boundsMin.setMin(h->m_aabbMin);
            boundsMax.setMax(h->m_aabbMax);
        }
    }
}

void BulletState::wakeAround(const btCollisionObject& obj) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            if (btRigidBody* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject()) b->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    broadphase.aabbTest(lo, hi, waker);
}

} // namespace plat::bullet
