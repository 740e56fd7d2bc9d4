// Transforms and scene objects.
#include "platform/GameObject.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/detail/SceneFlags.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {
/// The same bits: writing them again changes nothing (a sign of zero or a NaN payload counts as a change).
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// `p * q` as glm forms it, bit for bit, in four lanes at once: each part is the same four products summed in
// the same order (a difference being the sum of a negated product).
Quat product(const Quat& p, const Quat& q) {
#if defined(__SSE2__)
    static_assert(sizeof(Quat) == 4 * sizeof(float) && offsetof(Quat, x) == 0 && offsetof(Quat, w) == 12);
    const __m128 a = _mm_loadu_ps(&p.x), b = _mm_loadu_ps(&q.x); // lanes x, y, z, w
    const __m128 lastNegated = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), 0, 0, 0));
    const __m128 allNegated = _mm_castsi128_ps(_mm_set1_epi32(int(0x80000000u)));
    // x = pw qx + px qw + py qz - pz qy, y = pw qy + py qw + pz qx - px qz, z = pw qz + pz qw + px qy - py qx,
    // w = pw qw - px qx - py qy - pz qz.
    const __m128 t1 = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3)), b);
    const __m128 t2 = _mm_xor_ps(
        _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 2, 1, 0)), _mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 3, 3, 3))),
        lastNegated);
    const __m128 t3 = _mm_xor_ps(
        _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 0, 2, 1)), _mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 1, 0, 2))),
        lastNegated);
    const __m128 t4 = _mm_xor_ps(
        _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 1, 0, 2)), _mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 0, 2, 1))),
        allNegated);
    Quat r;
    _mm_storeu_ps(&r.x, _mm_add_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
    return r;
#else
    return p * q;
#endif
}

// Whether `p * q` is `q` bit for bit: `p` is exactly the identity (1, +0, +0, +0), so each part of the product
// is q's part with signed zeros added, which leaves it as it is unless it is itself a negative zero.
bool leavesAsIs(const Quat& p, const Quat& q) {
    // The identity's bits, x, y, z and w in memory: three zeros, then 1.0f.
    static_assert(sizeof(Quat) == 2 * sizeof(std::uint64_t) && offsetof(Quat, w) == 12);
    constexpr std::uint64_t kIdentityLow = 0, kIdentityHigh = std::uint64_t(0x3f800000u) << 32;
    std::uint64_t pb[2];
    std::memcpy(pb, &p, sizeof pb);
    if (pb[0] != kIdentityLow || pb[1] != kIdentityHigh) return false;
    std::uint32_t qb[4];
    std::memcpy(qb, &q, sizeof qb);
    constexpr std::uint32_t kNegativeZero = 0x80000000u;
    return qb[0] != kNegativeZero && qb[1] != kNegativeZero && qb[2] != kNegativeZero && qb[3] != kNegativeZero;
}
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
} // namespace

// Both walk down from `o`, so each object's parent is up to date before the object itself.
void setSceneFlags(GameObject& o, bool inScene, bool isTemplate) {
    o.inScene_ = inScene;
    o.template_ = isTemplate;
    o.activeInHierarchy_ = (!o.parent_ || o.parent_->activeInHierarchy_) && o.active_ && inScene && !isTemplate;
    for (GameObject* c : o.children_) setSceneFlags(*c, inScene, isTemplate);
}

void refreshActiveInHierarchy(GameObject& o) {
    o.activeInHierarchy_ = (!o.parent_ || o.parent_->activeInHierarchy_) && o.active_ && o.inScene_ && !o.template_;
    for (GameObject* c : o.children_) refreshActiveInHierarchy(*c);
}

// ---- Transform ------------------------------------------------------------------------------------------

bool Transform::refuseWrite(const char* what) {
    if (!refusedWrite_) {
        refusedWrite_ = true;
        object_->world().log().error("Transform of '" + object_->name() + "': a non-finite " + what +
                                     " was not written; the last finite value stays");
    }
    return false;
}

void Transform::noteWrite() {
    World& w = *object_->world_;
    w.noteTransformWrite();
    writeStamp_ = w.transformWrites();
    localCached_ = false;
    markMoved();
}

void Transform::markMoved() {
    if (belowStale_) return;
    cached_ = false;
    inverseCached_ = false;
    rotationCached_ = false;
    belowStale_ = true;
    for (GameObject* c : object_->children_) c->transform_.markMoved();
}

void Transform::markRescaled() {
    if (belowRescaled_) return;
    scaleCached_ = false;
    belowRescaled_ = true;
    for (GameObject* c : object_->children_) c->transform_.markRescaled();
}

const Mat4& Transform::inverseWorld() const {
    if (!inverseCached_) {
        inverse_ = glm::inverse(world_);
        inverseCached_ = true;
    }
    return inverse_;
}

void Transform::refresh() const {
    // Right to left, from this object up, exactly as the matrix was always formed. The ancestors passed now
    // hold a descendant with a matrix: a later write to them has to walk down to it.
    Mat4 m = localMatrix();
    for (const GameObject* p = object_->parent_; p; p = p->parent_) {
        m = p->transform_.localMatrix() * m;
        p->transform_.belowStale_ = false;
    }
    world_ = m;
    cached_ = true;
    inverseCached_ = false;
    belowStale_ = false;
}

void Transform::assignPosition(Vec3 p) {
    if (acceptWrite(finite(p), "position") && !sameBits(p, pos_)) pos_ = p, noteWrite();
}

void Transform::assignRotation(Quat q) {
    if (acceptWrite(finite(q), "rotation") && !sameBits(q, rot_)) rot_ = q, noteWrite();
}

void Transform::setLocalPosition(Vec3 p) { assignPosition(p); }

void Transform::setLocalRotation(Quat q) { assignRotation(glm::normalize(q)); }

void Transform::setLocalEulerAngles(Vec3 e) {
    if (acceptWrite(finite(e), "rotation")) assignRotation(quatFromEuler(e));
}

void Transform::setEulerAngles(Vec3 e) {
    if (acceptWrite(finite(e), "rotation")) setRotation(quatFromEuler(e));
}

void Transform::setLocalScale(Vec3 s) {
    if (acceptWrite(finite(s), "scale") && !sameBits(s, scale_)) scale_ = s, noteWrite(), markRescaled();
}

const Mat4& Transform::localMatrix() const {
    if (!localCached_) {
        Mat4 m = glm::mat4_cast(rot_);
        m[0] *= scale_.x;
        m[1] *= scale_.y;
        m[2] *= scale_.z;
        m[3] = Vec4(pos_, 1.f);
        local_ = m;
        localCached_ = true;
    }
    return local_;
}

Mat4 Transform::localToWorld() const { return fresh().world_; }

Vec3 Transform::position() const {
    if (!object_->parent_) return pos_;
    return Vec3(object_->parent_->transform_.fresh().world_ * Vec4(pos_, 1.f));
}

void Transform::setPosition(Vec3 p) {
    if (!acceptWrite(finite(p), "position")) return;
    if (!object_->parent_) {
        if (!sameBits(p, pos_)) pos_ = p, noteWrite();
        return;
    }
    assignPosition(Vec3(object_->parent_->transform_.fresh().inverseWorld() * Vec4(p, 1.f)));
}

Quat Transform::rotation() const {
    // Kept between reads like the world matrix, and formed as the plain walk always was.
    if (rotationCached_) return worldRotation_;
    Quat q = rot_;
    for (GameObject* p = object_->parent_; p; p = p->parent_) {
        if (!leavesAsIs(p->transform_.rot_, q)) q = product(p->transform_.rot_, q);
        p->transform_.belowStale_ = false;
    }
    worldRotation_ = q;
    rotationCached_ = true;
    belowStale_ = false;
    return q;
}

void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    if (!acceptWrite(finite(q), "rotation")) return;
    assignRotation(object_->parent_ ? glm::normalize(glm::inverse(object_->parent_->transform_.rotation()) * q) : q);
}

Vec3 Transform::lossyScale() const {
    // Kept between reads and formed as the plain walk always was: own scale first, then each ancestor's.
    if (scaleCached_) return lossy_;
    Vec3 s = scale_;
    for (GameObject* p = object_->parent_; p; p = p->parent_) {
        s *= p->transform_.scale_;
        p->transform_.belowRescaled_ = false;
    }
    lossy_ = s;
    scaleCached_ = true;
    belowRescaled_ = false;
    return s;
}

void Transform::setForward(Vec3 f) {
    float l = glm::length(f);
    if (!(l > 1e-6f) || !std::isfinite(l)) return;
    f /= l;
    Quat from = rotation();
    Vec3 cur = from * kForward;
    float d = glm::dot(cur, f);
    if (d > 0.999999f) return;
    Vec3 axis = d < -0.999999f ? (from * kUp) : glm::cross(cur, f);
    float angle = glm::degrees(std::acos(std::clamp(d, -1.f, 1.f)));
    setRotation(angleAxis(angle, axis) * from);
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    if (!acceptWrite(finite(axis) && std::isfinite(degrees), "rotation") || glm::length(axis) == 0.f) return;
    Quat q = angleAxis(degrees, axis);
    if (space == Space::Self) assignRotation(glm::normalize(rot_ * q));
    else setRotation(q * rotation());
}

void Transform::rotateEuler(Vec3 degrees, Space space) {
    if (!acceptWrite(finite(degrees), "rotation")) return;
    Quat q = quatFromEuler(degrees);
    if (space == Space::Self) assignRotation(glm::normalize(rot_ * q));
    else setRotation(q * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    if (!acceptWrite(finite(delta), "position")) return;
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 f = target - position();
    float l = glm::length(f);
    if (!(l > 1e-6f)) return;
    f /= l;
    Vec3 u = glm::length(up) > 0.f ? glm::normalize(up) : kUp;
    if (std::fabs(glm::dot(f, u)) > 0.9999f) u = std::fabs(f.x) < 0.9f ? kRight : kForward;
    Vec3 r = glm::normalize(glm::cross(u, f));
    Vec3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f);
    setRotation(glm::quat_cast(m));
}

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1.f)); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1.f)); }
Vec3 Transform::transformVector(Vec3 v) const { return Vec3(localToWorld() * Vec4(v, 0.f)); }
Vec3 Transform::inverseTransformVector(Vec3 v) const { return Vec3(worldToLocal() * Vec4(v, 0.f)); }

Transform* Transform::parent() const { return object_->parent_ ? &object_->parent_->transform_ : nullptr; }

void Transform::setParent(Transform* parent, bool keepWorld) {
    GameObject& self = *object_;
    GameObject* np = parent ? parent->object_ : nullptr;
    if (np == self.parent_) return;
    // The world keeps each template by its root and frees it with the scene: a root hung below another
    // object would be freed twice.
    if (self.template_ && !self.parent_) {
        self.world().log().error("Transform.setParent: '" + self.path() + "' is a template, which stays where it is");
        return;
    }
    for (GameObject* a = np; a; a = a->parent_)
        if (a == &self) {
            self.world().log().error("Transform.setParent: a parent cannot be its own descendant");
            return;
        }
    bool wasActive = self.activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    World& w = self.world();
    bool wasInScene = self.inScene_;
    if (self.parent_) std::erase(self.parent_->children_, &self);
    else if (wasInScene) w.detachRoot(self);
    self.parent_ = np;
    noteWrite();
    markRescaled();
    if (np) {
        np->children_.push_back(&self);
        setSceneFlags(self, np->inScene_, np->template_);
    } else if (wasInScene) {
        w.attachRoot(self);
    }
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = np ? np->transform_.lossyScale() : Vec3(1.f);
        scale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        noteWrite();
        markRescaled();
    }
    refreshActiveInHierarchy(self);
    w.noteReparented(self);
    bool nowActive = self.activeInHierarchy();
    if (wasActive != nowActive) w.activationChanged(self, nowActive);
}

std::size_t Transform::childCount() const { return object_->children_.size(); }
Transform& Transform::child(std::size_t i) const { return object_->children_.at(i)->transform_; }

Transform* Transform::find(std::string_view path) const {
    const GameObject* cur = object_;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&cur->transform_);
}

std::size_t Transform::siblingIndex() const {
    auto indexIn = [&](const auto& list) {
        auto it = std::find(list.begin(), list.end(), object_);
        return it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin());
    };
    return object_->parent_ ? indexIn(object_->parent_->children_) : indexIn(object_->world().roots());
}

bool Transform::isChildOf(const Transform& other) const {
    for (const GameObject* o = object_; o; o = o->parent_)
        if (o == other.object_) return true;
    return false;
}

Transform* Transform::root() {
    GameObject* o = object_;
    while (o->parent_) o = o->parent_;
    return &o->transform_;
}

// ---- GameObject ------------------------------------------------------------------------------------------

GameObject::~GameObject() = default;

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    bool was = activeInHierarchy();
    active_ = on;
    refreshActiveInHierarchy(*this);
    bool now = activeInHierarchy();
    if (was != now) world_->activationChanged(*this, now);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component& GameObject::addComponent(const ClassInfo& info) { return world_->addComponentTo(*this, info); }

const ClassInfo& GameObject::classOf(std::type_index type) const {
    const ClassInfo* info = world_->types().find(type);
    assert(info && "component class is not registered: add it to the TypeRegistry");
    return *info;
}

} // namespace plat
