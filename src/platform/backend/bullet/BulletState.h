// Platform-internal: the Bullet objects and records of the Bullet physics backend, shared by its source files.
//
// Sections: conversions; records; pair tracking; the backend state.
#pragma once

#include "platform/Collider.h"
#include "platform/Contact.h"
#include "platform/Joint.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {
class World;
class GameObject;
}

namespace plat::bullet {

// ---- conversions ----------------------------------------------------------------------------------------

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

/// Asks for the cache line at `p`. A loop of nothing but prefetches counts as having no effect, and the
/// compiler drops it whole; the empty statement keeps it.
inline void prefetchLine(const void* p) {
    __builtin_prefetch(p);
    asm volatile("" : : "r"(p));
}

/// The key of a component in the backend's tables: its slot index and generation.
std::uint64_t slotKey(const Component& c);

// ---- records --------------------------------------------------------------------------------------------

struct BodyRec;
struct ColliderRec;

/// What a Bullet collision object's user pointer names; the pair filter and the queries read it.
struct ObjectTag {
    BodyRec* body = nullptr;         ///< a body's own object (its compound of solid colliders)
    ColliderRec* collider = nullptr; ///< a static or trigger collider's own object
    /// The one collider behind every point on the object, when there is one: `collider`, or a body's only
    /// child (kept by `noteChildren`).
    ColliderRec* sole = nullptr;
    std::uint64_t owner = 0;         ///< serial of the body it belongs to; 0: static
    std::uint32_t layers = 0;        ///< layer bits of its colliders
    std::uint32_t collidesWith = 0;  ///< the layers those collide with
    bool trigger = false;
    bool plane = false;              ///< an endless static plane: rays take it analytically
    /// A collider object of its own (a trigger or a static collider) on an object where no component answers
    /// contacts: its pairs with another such reach nobody (their events go to the two colliders' objects only),
    /// so Bullet does not pair them.
    bool muted = false;
};

/// The shape values a collider was built from.
struct ShapeKey {
    bool trigger = false; ///< first: the contact pass reads it at every point
    bool onBody = false, onDynamicBody = false;
    ShapeDesc desc;   ///< pointers cleared
    std::size_t vertexCount = 0, indexCount = 0;
    Vec3 scale{1.f};
    bool operator==(const ShapeKey& o) const {
        return desc.sameAs(o.desc) && vertexCount == o.vertexCount && indexCount == o.indexCount &&
               scale == o.scale && trigger == o.trigger && onBody == o.onBody && onDynamicBody == o.onDynamicBody;
    }
};

struct ColliderRec {
    // What every pass reads comes first, so that a steady collider costs few cache lines: the contact pass
    // reads the first line (the key's trigger flag ends it), the sync the first four.
    Ref<Collider> ref;
    BodyRec* owner = nullptr;   ///< the body whose shape or triggers hold it
    std::uint64_t serial = 0;
    /// `object` resolved at structure version `objectAt`.
    GameObject* objectNow = nullptr;
    std::uint64_t objectAt = 0;
    int layer = 0;
    bool built = false;
    // A solid collider of a body is a child of the body's compound at `local`; any other has its own object.
    bool inCompound = false;
    ShapeKey key;
    bool concave = false;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;     ///< nullptr when the values could not make a shape
    std::unique_ptr<btCollisionObject> own;
    /// The body it belongs to, as last looked up, and what that look-up depended on.
    BodyRec* foundOwner = nullptr;
    std::uint64_t foundAtStructure = 0, foundAtBodies = 0;
    /// The world's transform-write count when its pose was last read (0: read it next step), and the
    /// owner's world scale then (a compound child's offset is scaled by it).
    std::uint64_t posedAt = 0;
    Vec3 posedOwnerScale{1.f};
    Ref<GameObject> object;
    std::uint64_t slot = 0;
    std::unique_ptr<btTriangleMesh> mesh;
    btTransform offset = btTransform::getIdentity(); ///< the shape's frame in its object's unscaled frame
    btTransform local = btTransform::getIdentity();
    Vec3 relPos{0.f};
    Quat relRot = identityQuat();
    ObjectTag tag;
    Vec3 lastPos{0.f};
    Quat lastRot = identityQuat();
};

struct BodyRec {
    Ref<Rigidbody> ref;
    Ref<GameObject> object;
    std::uint64_t serial = 0, slot = 0;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> children; ///< solid colliders, in compound order
    bool shapeDirty = true;
    bool childMoved = false; ///< a compound child moved this sync: its box is brought up to date once after
    bool kinematic = false;
    float mass = 1.f;
    bool continuous = true;
    bool freezeRotation = false;
    bool useGravity = true;
    bool activeBeforeStep = false;
    /// Its scene object and that object's depth in the hierarchy, as read at structure version `objectAt`
    /// (the write-back reads them for the bodies that moved).
    GameObject* objectNow = nullptr;
    std::uint64_t objectAt = 0;
    int depth = 0;
    bool inertiaStale = true; ///< its pose was set from outside since Bullet last worked out its world inertia
    Vec3 preStepVelocity{0.f};
    Vec3 lastPos{0.f};
    Quat lastRot = identityQuat();
    ObjectTag tag;
    /// Its velocities when it was last made kinematic (not numbers when it was made so): what a release forgets.
    Vec3 heldVelocity{0.f}, heldAngularVelocity{0.f};
};

/// The triangle-mesh child of a body at a world point: the one whose box holds it, when several could
/// (Bullet names the triangle, not the child), else the first.
ColliderRec* concaveChildAt(const BodyRec& body, const btVector3& at);

/// Keeps the body's tag up to date with its child list.
inline void noteChildren(BodyRec& b) { b.tag.sole = b.children.size() == 1 ? b.children.front() : nullptr; }

struct JointRec {
    Ref<Joint> ref;
    std::uint64_t serial = 0, slot = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    JointDesc desc;
    bool warned = false;
};

// ---- pair tracking --------------------------------------------------------------------------------------

/// One side of a touching pair, as the hooks are told about it. What the contact pass brings up to date
/// every step, and whether anyone hears of the side, fill the first cache line; what a delivery reads, the
/// next two.
struct alignas(64) PairSide {
    std::string tag;
    Vec3 velocity{0.f};
    std::uint64_t listenVersion = 0; ///< the world's structure version the values below were read at
    bool objectListens = false, bodyListens = false;
    /// The components that answer its contacts then: the object's first, then the body object's. When they do
    /// not fit, `heardFits` is off and each delivery gathers them itself.
    static constexpr std::size_t kHeard = 3;
    std::uint8_t objectHeard = 0, bodyHeard = 0;
    bool heardFits = true;
    GameObject* objectNow = nullptr; ///< `object` and `bodyObject` resolved then (no object goes unseen by it)
    GameObject* bodyObjectNow = nullptr;
    Ref<Collider> collider;
    Ref<GameObject> object;
    Ref<Rigidbody> body;
    Ref<GameObject> bodyObject;
    SlotId heard[kHeard];
    Component* heardNow[kHeard] = {}; ///< resolved then, for prefetching only
};

struct PairKey {
    std::uint64_t a = 0, b = 0; ///< collider serials, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        std::uint64_t h = k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6) + (k.a >> 2));
        return static_cast<std::size_t>(h ^ (h >> 29) ^ (k.trigger ? 0x5bd1e995u : 0u));
    }
};

/// Its sides, then its own values on one cache line and its points on the next: a pass reads the first
/// line of each side, that line, and for a pair that moved its points.
struct PairState {
    PairSide a, b;
    PairKey key;
    std::uint64_t seen = 0; ///< the last contact pass that found it touching
    /// The manifold that fed it in that pass, when exactly one did (`feeds`): a pair of sleeping bodies whose
    /// manifold Bullet left alone is taken over from the last pass as it was.
    const btPersistentManifold* manifold = nullptr;
    int feeds = 0;
    bool entering = false; ///< it started touching in that pass
    bool live = false;
    bool pointsTurned = false;
    ColliderRec* recA = nullptr; ///< the records of its sides in that pass
    ColliderRec* recB = nullptr;
    /// As side a sees them (normals point from b toward a), or as side b does when `pointsTurned`: as the
    /// side that hears of them sees them, when only side b does.
    std::vector<ContactPoint> points;
};

/// The touching pairs in one flat table. Each manifold remembers the slot it fed (in its companion id,
/// which Bullet's discrete world leaves to its user), so a resting pair is found without a search; a table
/// by key catches a pair whose manifold is new. Hooks run in key order.
struct PairTable {
    std::vector<PairState> slots;
    std::vector<std::uint32_t> free;
    std::vector<std::uint32_t> order; ///< live slots in key order (those of this pass's new pairs not yet)
    std::vector<std::uint32_t> fresh; ///< slots that started this pass
    std::unordered_map<PairKey, std::uint32_t, PairKeyHash> byKey;

    std::size_t size() const { return order.size() + fresh.size(); }
    std::uint32_t add(const PairKey& key);
    void release(std::uint32_t slot);
    /// Puts this pass's new pairs into key order.
    void mergeFresh();
};

// ---- record tables --------------------------------------------------------------------------------------

/// Records by serial, in creation order, in one vector: serials only grow, so a new record goes at the end.
/// A dropped record leaves a gap that iteration skips, so a loop may drop the record it stands on; `compact`
/// closes the gaps between steps.
template <class Rec> class SerialTable {
public:
    using Entry = std::pair<std::uint64_t, std::unique_ptr<Rec>>;
    template <class E> class Iter {
    public:
        Iter(E* at, E* end) : at_(at), end_(end) { skip(); }
        E& operator*() const { return *at_; }
        E* operator->() const { return at_; }
        Iter& operator++() {
            ++at_;
            skip();
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iter& o) const { return at_ == o.at_; }

    private:
        void skip() {
            while (at_ != end_ && !at_->second) ++at_;
        }
        E* at_;
        E* end_;
    };
    using iterator = Iter<Entry>;
    using const_iterator = Iter<const Entry>;

    iterator begin() { return {items_.data(), items_.data() + items_.size()}; }
    iterator end() { return {items_.data() + items_.size(), items_.data() + items_.size()}; }
    const_iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
    const_iterator end() const { return {items_.data() + items_.size(), items_.data() + items_.size()}; }
    std::size_t size() const { return live_; }
    /// Places by index, gaps included (nullptr), for loops that ask for records some places ahead.
    std::size_t places() const { return items_.size(); }
    Rec* place(std::size_t i) const { return i < items_.size() ? items_[i].second.get() : nullptr; }

    iterator find(std::uint64_t serial) {
        Entry* e = locate(serial);
        return e ? iterator(e, items_.data() + items_.size()) : end();
    }
    std::unique_ptr<Rec>& at(std::uint64_t serial) {
        Entry* e = locate(serial);
        assert(e && "no record of that serial");
        return e->second;
    }
    /// A new record's place (its serial is above every other), or an existing record's.
    std::unique_ptr<Rec>& operator[](std::uint64_t serial) {
        if (Entry* e = locate(serial)) return e->second;
        assert((items_.empty() || items_.back().first < serial) && "serials only grow");
        items_.emplace_back(serial, nullptr);
        ++live_; // the caller fills it at once
        return items_.back().second;
    }
    void erase(std::uint64_t serial) {
        Entry* e = locate(serial);
        if (!e) return;
        e->second.reset();
        --live_;
    }
    void clear() {
        items_.clear();
        live_ = 0;
    }
    /// Closes the gaps; no loop over the table may be running.
    void compact() {
        if (live_ == items_.size()) return;
        std::erase_if(items_, [](const Entry& e) { return !e.second; });
    }

private:
    Entry* locate(std::uint64_t serial) {
        auto it = std::lower_bound(items_.begin(), items_.end(), serial,
                                   [](const Entry& e, std::uint64_t s) { return e.first < s; });
        return it != items_.end() && it->first == serial && it->second ? &*it : nullptr;
    }
    std::vector<Entry> items_;
    std::size_t live_ = 0;
};

// ---- the backend state ----------------------------------------------------------------------------------

/// Only lets through pairs with a body on at least one side, of different bodies, on colliding layers.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// The dynamics world, opened up so the contact pass can skip the predictive (swept) manifolds.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// The manifolds of this step's swept contacts, sorted.
    std::vector<const btPersistentManifold*> predictiveManifolds() const;
};

struct BulletState {
    explicit BulletState(Physics& physics);
    ~BulletState();
    BulletState(const BulletState&) = delete;
    BulletState& operator=(const BulletState&) = delete;

    Physics& physics;
    World* game = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    SerialTable<BodyRec> bodies; // by serial: creation order
    SerialTable<ColliderRec> colliders;
    SerialTable<JointRec> joints;
    std::unordered_map<std::uint64_t, std::uint64_t> bodyBySlot, colliderBySlot, jointBySlot;
    std::uint64_t nextSerial = 1;
    std::uint64_t layerVersion = 0;
    std::uint64_t bodiesVersion = 1; // goes up whenever a body joins or leaves
    /// The world's transform writes and structure when the last full pass read every pose; `posesStand`
    /// holds during a pass that found both unchanged.
    std::uint64_t syncedWrites = 0, syncedStructure = 0;
    bool posesStand = false;
    /// The world's transform writes after the last write-back, and whether every write between the full pass
    /// before it and its end was its own (`backOnly`). While no other write follows, the next pass finds the
    /// bodies where Bullet holds them, and nothing between a compound child and its body (nor any scale) moved:
    /// `bodiesStand` holds during that pass. Colliders of their own are still looked at one by one.
    std::uint64_t backWrites = 0;
    bool backOnly = false;
    bool bodiesStand = false;
    PairTable pairs;                     // touching after the last step
    std::uint64_t contactStep = 0;
    /// Goes up whenever a collision object, shape, owner or layer changes; sleeping pairs are taken over
    /// from the last contact pass only while it stays.
    std::uint64_t shapeEpoch = 0, contactEpoch = 0;
    /// A placed collider changed body (or became static) since the last contact pass: that pass reads every
    /// touching pair's sides afresh, so that hooks reach the collider's body as it is now.
    bool ownersMoved = false;
    Contact scratch;                     // the contact each hook is handed, reused
    std::vector<ColliderRec*> planes;    // static planes, which rays take by their equation
    std::vector<ColliderRec*> muted;     // colliders whose tags are muted, looked at again as the scene changes
    std::uint64_t mutedAtStructure = 0;
    bool pending = false;                // something joined since the last bring-up-to-date
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    bool haveBounds = false;
    std::vector<std::pair<int, BodyRec*>> movedBodies; // writeBack's list, kept for its room
    std::vector<BodyRec*> putBackBodies;               // writeBackFlat's, likewise
    /// Whether every body's scene object lies at one depth of the hierarchy (so that no body's write moves
    /// another), as worked out at structure version `oneDepthAt` with bodies at `oneDepthBodies`.
    bool oneDepth = false;
    std::uint64_t oneDepthAt = 0, oneDepthBodies = 0;
    bool boundsMoved = true;          // something may have moved since the boxes were last gathered
    /// Some body's shape is dirty or a compound child of it moved (the flags on the records): the pass after
    /// the colliders' looks at the bodies only then.
    bool shapeWork = true;
    std::uint64_t boundsEpoch = 0;

    // PhysicsBullet.cpp: registry and the step.
    BodyRec* bodyOf(const Rigidbody* rb);
    void dropBody(BodyRec& rec);
    void dropCollider(ColliderRec& rec);
    void dropJoint(JointRec& rec);
    void warn(const std::string& message) const;

    // BulletSync.cpp: transforms in, simulation, poses out.
    /// Brings every record up to date (`full`), or only builds what is new (ray casts between steps); true
    /// when something was built or dropped.
    bool sync(bool full);
    bool syncBody(BodyRec& rec, bool full);
    bool syncCollider(ColliderRec& rec, bool full);
    void relayer(ColliderRec& rec, int layer);
    void teleportBody(BodyRec& rec);
    void integrate(float dt);
    void writeBack();
    /// writeBack in one pass, for bodies all at one depth; false (nothing done) when they may not be.
    bool writeBackFlat();
    /// Writes one moved body's pose to its transform; false when the pose left the range and was put back.
    bool writeBody(BodyRec& rec);
    /// What the body's transform reads once written, and the velocities.
    void settleBody(BodyRec& rec);
    /// Looks at every body's depth again (`oneDepth`).
    void noteDepths();
    void updateBounds();
    void refreshLayers();
    void wakeAround(const btCollisionObject& obj);

    // BulletShapes.cpp: shapes, placement, compounds and mass.
    void createBody(BodyRec& rec, Rigidbody& rb);
    /// Brings the Bullet body up to the component's values (`creating`: its first time).
    void applyBodySettings(BodyRec& rec, Rigidbody& rb, bool creating = false);
    void buildCollider(ColliderRec& rec, Collider& c, BodyRec* owner, const ShapeKey& key);
    void unplace(ColliderRec& rec);
    void rebuildCompound(BodyRec& rec);
    void updateMass(BodyRec& rec);
    void setTagLayers(ObjectTag& tag, std::uint32_t layers);

    // BulletContacts.cpp: contacts after each step.
    void trackContacts(World& w);
    /// Mutes the tag of a collider with an object of its own where nobody answers contacts.
    void muteIfUnheard(ColliderRec& rec, const GameObject& object);
    /// Lets Bullet pair again the muted colliders whose objects have gained a component that answers contacts.
    void unmuteHeard(World& w);

    // BulletQueries.cpp: rays.
    std::vector<RaycastHit> cast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, bool triggers,
                                 bool nearestOnly);

    // BulletJoints.cpp: joints.
    void syncJoints();
    void formJoint(JointRec& rec, Joint& j, BodyRec& a, BodyRec* b);
    void unformJoint(JointRec& rec);
};

} // namespace plat::bullet
