// Transforms and scene objects.
#include "platform/GameObject.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/detail/SceneFlags.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {
/// The same bits: writing them again changes nothing (a sign of zero or a NaN payload counts as a change).
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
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
        q = p->transform_.rot_ * q;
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
