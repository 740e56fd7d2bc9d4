// The Bullet backend's shapes: collider shapes from their descriptions, where they are placed, bodies and mass.
//
// Sections: shape making; bodies; placing colliders; compounds and mass; layers.
#include "platform/GameObject.h"
#include "platform/backend/bullet/BulletState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::bullet {

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kHullMargin = 0.01f;
constexpr float kPlaneSlabHalf = 500.f;     // a plane on a body is a slab this wide either way
constexpr float kPlaneSlabThickness = 0.01f;
constexpr btScalar kSleepLinear = 0.1f, kSleepAngular = 0.1f;
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

int groupAll() { return -1; }

} // namespace

// ---- shape making ---------------------------------------------------------------------------------------

namespace {

struct MadeShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    btTransform offset = btTransform::getIdentity();
    bool concave = false;
    bool plane = false;
};

std::unique_ptr<btCollisionShape> hullOf(const std::vector<Vec3>& points, Vec3 scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vec3 p : points) hull->addPoint(toBt(p * scale), false);
    if (points.size() > 16) hull->optimizeConvexHull(); // keep only the corners, for cheaper contacts
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

/// The shape of `d` under `scale`; an empty shape and a message when the values cannot make one.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

MadeShape makeShape(const ShapeKey& key, const ShapeDesc& d, std::string& error) {
    MadeShape out;
    if (!finite(d.center) || !finite(d.size) || !std::isfinite(d.radius) || !std::isfinite(d.height) ||
        !finite(key.scale)) {
        error = "has a size, centre or scale that is not a finite number";
        return out;
    }
    Vec3 s = glm::abs(key.scale);
    out.offset.setOrigin(toBt(d.center * key.scale));
    switch (d.shape) {
    case ColliderShape::Box: {
        Vec3 half = glm::max(glm::abs(d.size * s) * 0.5f, Vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(toBt(half));
        box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
        out.shape = std::move(box);
        break;
    }
    case ColliderShape::Sphere:
        out.shape = std::make_unique<btSphereShape>(std::max(std::fabs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent));
        break;
    case ColliderShape::Capsule: {
        int a = static_cast<int>(d.direction);
        float along = s[a], across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
        float r = std::max(std::fabs(d.radius) * across, kMinExtent);
        float straight = std::max(0.f, std::fabs(d.height) * along - 2.f * r);
        if (a == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
        else if (a == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
        else out.shape = std::make_unique<btCapsuleShape>(r, straight);
        break;
    }
    case ColliderShape::ConvexMesh:
    case ColliderShape::TriangleMesh: {
        if (!d.vertices || d.vertices->empty()) {
            error = "has no vertices";
            break;
        }
        const std::vector<Vec3>& vs = *d.vertices;
        if (!std::all_of(vs.begin(), vs.end(), finite)) {
            error = "has a vertex that is not a finite number";
            break;
        }
        bool asHull = d.shape == ColliderShape::ConvexMesh || key.onDynamicBody;
        if (asHull) {
            out.shape = hullOf(vs, key.scale);
            break;
        }
        const std::size_t count = d.indices ? d.indices->size() : d.indices32 ? d.indices32->size() : 0;
        auto index = [&](std::size_t i) -> long long {
            return d.indices ? (*d.indices)[i] : static_cast<long long>((*d.indices32)[i]);
        };
        if (count == 0 || count % 3 != 0) {
            error = "needs three indices per triangle (it has " + std::to_string(count) + ")";
            break;
        }
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        for (std::size_t i = 0; i < count; i += 3) {
            btVector3 corner[3];
            for (std::size_t k = 0; k < 3; ++k) {
                long long v = index(i + k);
                if (v < 0 || static_cast<std::size_t>(v) >= vs.size()) {
                    error = "index " + std::to_string(v) + " is out of its " + std::to_string(vs.size()) + " vertices";
                    return {};
                }
                corner[k] = toBt(vs[static_cast<std::size_t>(v)] * key.scale);
            }
            mesh->addTriangle(corner[0], corner[1], corner[2], false);
        }
        out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        out.mesh = std::move(mesh);
        out.concave = true;
        break;
    }
    case ColliderShape::Plane:
        out.offset = btTransform::getIdentity();
        if (key.onBody) {
            // Bodies need a finite shape: a wide slab whose top face is the plane.
            out.shape = std::make_unique<btBoxShape>(
                btVector3(kPlaneSlabHalf * std::max(s.x, kMinExtent), kPlaneSlabThickness * 0.5f,
                          kPlaneSlabHalf * std::max(s.z, kMinExtent)));
            out.offset.setOrigin(btVector3(0, -kPlaneSlabThickness * 0.5f, 0));
        } else {
            out.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
            out.plane = true;
        }
        break;
    }
    return out;
}

const char* shapeName(ColliderShape s) {
    switch (s) {
    case ColliderShape::Box: return "BoxCollider";
    case ColliderShape::Sphere: return "SphereCollider";
    case ColliderShape::Capsule: return "CapsuleCollider";
    case ColliderShape::Plane: return "PlaneCollider";
    default: return "MeshCollider";
    }
}

} // namespace

ColliderRec* concaveChildAt(const BodyRec& body, const btVector3& at) {
    ColliderRec* first = nullptr;
    int count = 0;
    for (ColliderRec* c : body.children)
        if (c->concave) first = first ? first : c, ++count;
    if (count < 2 || !body.body) return first;
    const btTransform& t = body.body->getWorldTransform();
    const btVector3 slack(kHullMargin, kHullMargin, kHullMargin);
    for (ColliderRec* c : body.children) {
        if (!c->concave || !c->shape) continue;
        btVector3 lo, hi;
        c->shape->getAabb(t * c->local, lo, hi);
        lo -= slack, hi += slack;
        if (at.x() >= lo.x() && at.y() >= lo.y() && at.z() >= lo.z() && at.x() <= hi.x() && at.y() <= hi.y() &&
            at.z() <= hi.z())
            return c;
    }
    return first;
}

// ---- bodies ---------------------------------------------------------------------------------------------

void BulletState::createBody(BodyRec& rec, Rigidbody& rb) {
    ++shapeEpoch;
    rec.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.effectiveMass(), nullptr, rec.empty.get(), btVector3(1, 1, 1));
    rec.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rec.body;
    b.setUserPointer(&rec.tag);
    b.setDamping(0, 0);
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
    Transform& tr = rb.transform();
    rec.lastPos = tr.position();
    rec.lastRot = tr.rotation();
    btTransform t = toBt(rec.lastPos, rec.lastRot);
    b.setWorldTransform(t);
    b.setInterpolationWorldTransform(t);
    rec.kinematic = !rb.isKinematic; // so that applyBodySettings sets every flag below
    rec.mass = rb.effectiveMass();
    rec.continuous = rb.continuousCollision;
    rec.freezeRotation = !rb.freezeRotation;
    rec.useGravity = rb.useGravity;
    world.addRigidBody(&b, groupAll(), groupAll());
    applyBodySettings(rec, rb, true);
    if (!rec.kinematic) {
        b.setLinearVelocity(toBt(rb.velocity()));
        b.setAngularVelocity(toBt(rb.angularVelocity()));
    }
    rec.shapeDirty = true;
    shapeWork = true;
}

void BulletState::applyBodySettings(BodyRec& rec, Rigidbody& rb, bool creating) {
    btRigidBody& b = *rec.body;
    bool kinematic = rb.isKinematic;
    float mass = rb.effectiveMass();
    if (kinematic != rec.kinematic) {
        ++shapeEpoch;
        world.removeRigidBody(&b);
        rec.kinematic = kinematic;
        rec.mass = mass;
        int flags = b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setCollisionFlags(flags);
        updateMass(rec);
        if (kinematic) {
            b.setInterpolationWorldTransform(b.getWorldTransform());
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            // The velocities it had when it was taken hold of; none when it starts held.
            rec.heldVelocity = creating ? Vec3(kNotANumber) : rb.velocity();
            rec.heldAngularVelocity = creating ? Vec3(kNotANumber) : rb.angularVelocity();
        } else {
            // Let go, it starts from rest, not with the speed it had when it was taken hold of, unless code has
            // given it a velocity since.
            if (!creating && rb.velocity() == rec.heldVelocity && rb.angularVelocity() == rec.heldAngularVelocity)
                rb.storeState(Vec3(0.f), Vec3(0.f), rb.isSleeping());
            b.setLinearVelocity(toBt(rb.velocity()));
            b.setAngularVelocity(toBt(rb.angularVelocity()));
        }
        world.addRigidBody(&b, groupAll(), groupAll());
        // Kinematic bodies stay awake so that they always meet what they move through.
        b.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.activate(true);
    }
    if (mass != rec.mass) {
        rec.mass = mass;
        updateMass(rec);
    }
    if (rb.continuousCollision != rec.continuous) {
        rec.continuous = rb.continuousCollision;
        updateMass(rec); // also sets the sweep sizes
    }
    if (rb.useGravity != rec.useGravity) {
        rec.useGravity = rb.useGravity;
        // Asleep, it would hang where it rested: gravity switched on makes it fall at this step.
        if (rec.useGravity && !b.isActive()) b.activate(true);
    }
    if (rb.freezeRotation != rec.freezeRotation) {
        rec.freezeRotation = rb.freezeRotation;
        b.setAngularFactor(rec.freezeRotation ? 0.f : 1.f);
        if (rec.freezeRotation) b.setAngularVelocity(btVector3(0, 0, 0));
    }
}

// ---- placing colliders ----------------------------------------------------------------------------------

void BulletState::unplace(ColliderRec& rec) {
    ++shapeEpoch;
    if (rec.inCompound && rec.owner) {
        std::erase(rec.owner->children, &rec);
        noteChildren(*rec.owner);
        rec.owner->shapeDirty = true;
        shapeWork = true;
    }
    if (rec.own) {
        if (!rec.key.trigger) wakeAround(*rec.own); // what rested on it falls
        world.removeCollisionObject(rec.own.get());
        rec.own.reset();
    }
    std::erase(planes, &rec);
    if (rec.tag.muted) std::erase(muted, &rec), rec.tag.muted = false;
    rec.inCompound = false;
    rec.childIndex = -1;
    rec.owner = nullptr;
    rec.built = false;
    // The shape stays alive until the owner's compound is rebuilt without it.
}

void BulletState::buildCollider(ColliderRec& rec, Collider& c, BodyRec* owner, const ShapeKey& key) {
    if (rec.built && rec.owner != owner) ownersMoved = true;
    BodyRec* oldOwner = rec.inCompound ? rec.owner : nullptr;
    unplace(rec);
    if (oldOwner) rebuildCompound(*oldOwner); // drops the old shape from the compound before it is freed
    rec.built = true;
    rec.key = key;
    rec.owner = owner;
    rec.layer = c.gameObject().layer();
    ShapeDesc d = c.shapeDesc();
    std::string error;
    MadeShape made = makeShape(key, d, error);
    rec.shape = std::move(made.shape);
    rec.mesh = std::move(made.mesh);
    rec.offset = made.offset;
    rec.concave = made.concave;
    if (d.shape == ColliderShape::TriangleMesh && key.onDynamicBody && rec.shape)
        warn("MeshCollider on '" + c.gameObject().path() +
             "': triangles cannot move with a dynamic body; its convex hull is used");
    if (!rec.shape) {
        warn(std::string(shapeName(d.shape)) + " on '" + c.gameObject().path() + "' " + error + "; it is skipped");
        return;
    }
    rec.tag = ObjectTag{};
    rec.tag.collider = &rec;
    rec.tag.sole = &rec;
    rec.tag.owner = owner ? owner->serial : 0;
    rec.tag.trigger = key.trigger;
    rec.tag.plane = made.plane;
    if (made.plane) planes.push_back(&rec);
    setTagLayers(rec.tag, 1u << rec.layer);
    if (owner && !key.trigger) {
        rec.inCompound = true;
        owner->children.push_back(&rec);
        noteChildren(*owner);
        owner->shapeDirty = true;
        shapeWork = true;
        return;
    }
    // Triggers and static colliders have objects of their own.
    muteIfUnheard(rec, c.gameObject());
    rec.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *rec.own;
    o.setCollisionShape(rec.shape.get());
    o.setUserPointer(&rec.tag);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (owner) flags = btCollisionObject::CF_KINEMATIC_OBJECT; // rides along with its body
    if (key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    Transform& tr = c.transform();
    rec.lastPos = tr.position();
    rec.lastRot = tr.rotation();
    btTransform t = toBt(rec.lastPos, rec.lastRot) * rec.offset;
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    // Triggers stay awake so that sleeping bodies still meet them; static solids sleep and wake what they touch.
    o.forceActivationState(key.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(&o, groupAll(), groupAll());
    if (!key.trigger) wakeAround(o);
}

// ---- compounds and mass ---------------------------------------------------------------------------------

void BulletState::rebuildCompound(BodyRec& rec) {
    ++shapeEpoch;
    rec.shapeDirty = false;
    if (!rec.body) return;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = rec.empty.get();
    for (std::size_t i = 0; i < rec.children.size(); ++i) rec.children[i]->childIndex = static_cast<int>(i);
    // One collider on the body's own object, without an offset, is the body's shape itself: Bullet sweeps only
    // convex bodies, and small fast bodies are nearly always made so.
    const ColliderRec* only = rec.children.size() == 1 ? rec.children.front() : nullptr;
    if (only && only->relPos == Vec3(0.f) && only->relRot == identityQuat() && only->offset.getOrigin().isZero()) {
        shape = only->shape.get();
    } else if (!rec.children.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.children.size()));
        for (ColliderRec* c : rec.children) compound->addChildShape(c->local, c->shape.get());
        shape = compound.get();
    }
    btRigidBody& b = *rec.body;
    b.setCollisionShape(shape);
    rec.compound = std::move(compound);
    // Cached pair algorithms know the old shape; the pairs themselves stay and are found again this step.
    if (b.getBroadphaseHandle()) {
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(), &dispatcher);
        world.updateSingleAabb(&b);
    }
    std::uint32_t layers = 0;
    for (ColliderRec* c : rec.children) layers |= 1u << c->layer;
    std::uint32_t before = rec.tag.layers;
    setTagLayers(rec.tag, layers);
    if (before != layers && b.getBroadphaseHandle()) world.refreshBroadphaseProxy(&b);
    updateMass(rec);
    b.activate(true);
    if (b.getBroadphaseHandle()) wakeAround(b);
}

void BulletState::updateMass(BodyRec& rec) {
    btRigidBody& b = *rec.body;
    btVector3 inertia(0, 0, 0);
    float mass = rec.kinematic ? 0.f : rec.mass;
    if (!rec.kinematic) {
        if (!rec.compound && !rec.children.empty())
            rec.children.front()->shape->calculateLocalInertia(mass, inertia);
        else if (rec.compound)
            rec.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (mass / 6.f); // a 1 m cube
    }
    b.setMassProps(mass, inertia);
    // A kinematic body has no mass but must not count as static, or Bullet would stop tracking its motion.
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    b.updateInertiaTensor();
    // Sweep small fast bodies: anything that moves more than half its smallest extent in a step.
    btVector3 lo, hi;
    b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    float smallest = std::max(0.f, std::min({ext.x(), ext.y(), ext.z()}));
    if (rec.continuous && !rec.kinematic && !rec.children.empty() && smallest > 0) {
        b.setCcdMotionThreshold(0.5f * smallest);
        b.setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        b.setCcdMotionThreshold(0);
        b.setCcdSweptSphereRadius(0);
    }
}

// ---- layers ---------------------------------------------------------------------------------------------

void BulletState::setTagLayers(ObjectTag& tag, std::uint32_t layers) {
    ++shapeEpoch;
    tag.layers = layers;
    tag.collidesWith = 0;
    for (int l = 0; l < 32; ++l)
        if (layers & (1u << l)) tag.collidesWith |= physics.layerCollisionMask(l);
}

} // namespace plat::bullet
