// The Bullet backend: set-up and tear-down, the registry components join and leave, and the step.
#include "platform/backend/bullet/PhysicsBullet.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/bullet/BulletState.h"

#include <algorithm>

namespace plat {

namespace bullet {

// Packs index and generation into one key, index in the high 32 bits: index 3, generation 2 gives
// 0x0000000300000002. A reused index with a new generation therefore finds no stale record in the
// slot maps.
std::uint64_t slotKey(const Component& c) {
    SlotId id = detail::slotOf(c);
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

namespace {
const ObjectTag* tagOf(const btBroadphaseProxy* p) {
    auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
    return obj ? static_cast<const ObjectTag*>(obj->getUserPointer()) : nullptr;
}
} // namespace

// Takes the place of Bullet's own group and mask test. Bullet asks when a pair is about to enter
// the cache, so a changed tag does not by itself remove a pair already there.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjectTag* a = tagOf(p0);
    const ObjectTag* b = tagOf(p1);
    if (!a || !b) return false;
    if (a->owner == 0 && b->owner == 0) return false; // static with static: never
    if (a->owner == b->owner) return false;           // parts of one body
    if (a->muted && b->muted) return false;           // nobody would hear of them
    // Both sides must agree: with a on layer bit 1 accepting 2, and b on bit 2 accepting 1, the
    // pair passes; if b accepts 0 it fails, whatever a accepts.
    return (a->layers & b->collidesWith) != 0 && (b->layers & a->collidesWith) != 0;
}

// Sorted by address, which allows a binary search but gives no order that repeats between runs.
// Bullet owns these manifolds and replaces them while stepping, so do not hold the list across a
// step.
std::vector<const btPersistentManifold*> DynamicsWorld::predictiveManifolds() const {
    std::vector<const btPersistentManifold*> out;
    out.reserve(static_cast<std::size_t>(m_predictiveManifolds.size()));
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) out.push_back(m_predictiveManifolds[i]);
    std::sort(out.begin(), out.end());
    return out;
}

BulletState::BulletState(Physics& p) : physics(p) {
    // Several points a step for shapes that meet at one point at a time, so that a box rests flat.
    config.setConvexConvexMultipointIterations();
    config.setPlaneConvexMultipointIterations();
    world.setGravity(btVector3(0, 0, 0)); // gravity is applied with the drag, see integrate()
    world.setForceUpdateAllAabbs(false);  // sleeping and static objects update their boxes when moved
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.getDispatchInfo().m_useContinuous = true;
}

// Constraints go first because they refer to bodies. The records are freed only after these loops,
// while Bullet's world still exists to be told.
BulletState::~BulletState() {
    for (auto& [s, j] : joints) unformJoint(*j);
    for (auto& [s, c] : colliders) unplace(*c);
    for (auto& [s, b] : bodies)
        if (b->body) world.removeRigidBody(b->body.get());
    joints.clear();
    colliders.clear();
    bodies.clear();
}

void BulletState::warn(const std::string& message) const {
    if (game) game->log().warning(message);
}

// Goes from slot key to serial to record, and gives null for a null or unregistered component. The
// pointer is good until dropBody() erases the record.
BodyRec* BulletState::bodyOf(const Rigidbody* rb) {
    if (!rb) return nullptr;
    auto it = bodyBySlot.find(slotKey(*rb));
    if (it == bodyBySlot.end()) return nullptr;
    auto b = bodies.find(it->second);
    return b == bodies.end() ? nullptr : b->second.get();
}

void BulletState::dropBody(BodyRec& rec) {
    // Joints and colliders let go of the body first; its colliders become static until placed again.
    for (auto& [s, j] : joints)
        if (j->a == &rec || j->b == &rec) unformJoint(*j);
    for (auto& [s, c] : colliders)
        if (c->owner == &rec) unplace(*c), ownersMoved = true;
    pending = true; // those colliders are static now
    ++bodiesVersion;
    if (rec.body) {
        // Neighbours are woken while the body is still in the world; a sleeping one would
        // otherwise stay hanging where it had rested.
        wakeAround(*rec.body);
        world.removeRigidBody(rec.body.get());
    }
    // erase() destroys rec, so the key is copied out first rather than passed as a reference into
    // the dying record.
    std::uint64_t serial = rec.serial;
    bodyBySlot.erase(rec.slot);
    bodies.erase(serial);
}

void BulletState::dropCollider(ColliderRec& rec) {
    // The owner is read before unplace() touches the record, and its compound is rebuilt
    // afterwards, so that the new shape leaves this collider out.
    BodyRec* owner = rec.inCompound ? rec.owner : nullptr;
    unplace(rec);
    if (owner) rebuildCompound(*owner);
    std::uint64_t serial = rec.serial;
    colliderBySlot.erase(rec.slot);
    colliders.erase(serial);
}

void BulletState::dropJoint(JointRec& rec) {
    unformJoint(rec);
    std::uint64_t serial = rec.serial;
    jointBySlot.erase(rec.slot);
    joints.erase(serial);
}

} // namespace bullet

using bullet::BodyRec;
using bullet::ColliderRec;
using bullet::JointRec;

PhysicsBullet::PhysicsBullet() : state_(std::make_unique<bullet::BulletState>(*this)) {}
// Defaulted here, not in the header, because unique_ptr needs the complete BulletState to delete
// it.
PhysicsBullet::~PhysicsBullet() = default;

void PhysicsBullet::step(World& world, double dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    bullet::BulletState& s = *state_;
    s.game = &world;
    s.bodies.compact();
    s.colliders.compact();
    s.joints.compact();
    s.unmuteHeard(world);
    s.sync(true);
    s.integrate(static_cast<float>(dt));
    // Zero substeps makes Bullet advance once by the whole dt: 0.02 s is one solve of 0.02 s, not
    // fixed 1/60 s slices with time left over.
    s.world.stepSimulation(static_cast<btScalar>(dt), 0);
    s.writeBack();
    s.updateBounds();
    s.trackContacts(world);
}

std::optional<RaycastHit> PhysicsBullet::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    auto hits = state_->cast(origin, direction, maxDistance, layerMask, hitTriggers, true);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsBullet::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  std::uint32_t layerMask, bool hitTriggers) {
    return state_->cast(origin, direction, maxDistance, layerMask, hitTriggers, false);
}

// Registers a record only: no Bullet body is made here, and pending marks the work as still to do.
// A second add of the same component returns early.
void PhysicsBullet::addBody(Rigidbody& rb) {
    bullet::BulletState& s = *state_;
    s.game = &rb.world();
    std::uint64_t key = bullet::slotKey(rb);
    if (s.bodyBySlot.count(key)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->ref = Ref<Rigidbody>(&rb);
    rec->object = Ref<GameObject>(&rb.gameObject());
    rec->serial = s.nextSerial++;
    rec->slot = key;
    // The tag keeps a raw pointer to the record. It survives the move into the map below, as only
    // the unique_ptr moves, not the record.
    rec->tag.body = rec.get();
    rec->tag.owner = rec->serial;
    s.bodyBySlot[key] = rec->serial;
    s.pending = true;
    s.shapeWork = true;
    ++s.bodiesVersion;
    s.bodies[rec->serial] = std::move(rec);
}

void PhysicsBullet::removeBody(Rigidbody& rb) {
    ++state_->bodiesVersion;
    if (BodyRec* rec = state_->bodyOf(&rb)) state_->dropBody(*rec);
}

void PhysicsBullet::addCollider(Collider& c) {
    bullet::BulletState& s = *state_;
    s.game = &c.world();
    std::uint64_t key = bullet::slotKey(c);
    if (s.colliderBySlot.count(key)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->ref = Ref<Collider>(&c);
    rec->object = Ref<GameObject>(&c.gameObject());
    rec->serial = s.nextSerial++;
    rec->slot = key;
    rec->tag.collider = rec.get();
    rec->tag.sole = rec.get();
    s.colliderBySlot[key] = rec->serial;
    s.pending = true;
    s.colliders[rec->serial] = std::move(rec);
}

void PhysicsBullet::removeCollider(Collider& c) {
    bullet::BulletState& s = *state_;
    auto it = s.colliderBySlot.find(bullet::slotKey(c));
    if (it == s.colliderBySlot.end()) return;
    // at() throws if the two maps disagree, so a slot entry must be added and erased together with
    // its record.
    s.dropCollider(*s.colliders.at(it->second));
}

void PhysicsBullet::addJoint(Joint& j) {
    bullet::BulletState& s = *state_;
    s.game = &j.world();
    std::uint64_t key = bullet::slotKey(j);
    if (s.jointBySlot.count(key)) return;
    auto rec = std::make_unique<JointRec>();
    rec->ref = Ref<Joint>(&j);
    rec->serial = s.nextSerial++;
    rec->slot = key;
    s.jointBySlot[key] = rec->serial;
    s.pending = true;
    s.joints[rec->serial] = std::move(rec);
}

void PhysicsBullet::removeJoint(Joint& j) {
    bullet::BulletState& s = *state_;
    auto it = s.jointBySlot.find(bullet::slotKey(j));
    if (it == s.jointBySlot.end()) return;
    s.dropJoint(*s.joints.at(it->second));
    j.setFormed(false);
}

int PhysicsBullet::bodyCount() const { return static_cast<int>(state_->bodies.size()); }
int PhysicsBullet::colliderCount() const { return static_cast<int>(state_->colliders.size()); }
int PhysicsBullet::touchingPairCount() const { return static_cast<int>(state_->pairs.size()); }
// A joint counts only while it has a constraint: three registered with one formed gives 1.
int PhysicsBullet::formedJointCount() const {
    int n = 0;
    for (auto& [s, j] : state_->joints) n += j->constraint ? 1 : 0;
    return n;
}

} // namespace plat
