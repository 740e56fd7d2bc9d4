// Scene objects: name, tag, layer, active flag, hierarchy, transform and the components in the order added.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class World;
class GameObject;

enum class Space { Self, World };

/// Position, rotation and scale relative to the parent, and the conversions to and from the world.
/// A write that would make a value non-finite is refused: the last finite value stays, and the first such
/// write on an object logs one error naming it.
class Transform {
public:
    Vec3 localPosition() const { return pos_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return rot_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s);
    /// Local Euler angles in degrees, each read back in [0, 360).
    Vec3 localEulerAngles() const { return eulerFromQuat(rot_); }
    void setLocalEulerAngles(Vec3 e);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 e);
    /// The world scale, ignoring skew.
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q) { setPosition(p), setRotation(q); }

    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 forward() const { return rotation() * kForward; }
    void setForward(Vec3 f);

    /// Turns by `degrees` about `axis` given in this object's own frame or the world's.
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    /// Turns by Euler angles (z, then x, then y) in the given frame.
    void rotateEuler(Vec3 degrees, Space space = Space::Self);
    /// Moves by `delta` given in this object's own axes (scaled by nothing) or in world axes.
    void translate(Vec3 delta, Space space = Space::Self);
    /// Turns so that forward points at `target`.
    void lookAt(Vec3 target, Vec3 up = kUp);

    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(Vec3 v) const;
    Vec3 inverseTransformVector(Vec3 v) const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return fresh().inverseWorld(); }
    const Mat4& localMatrix() const;

    Transform* parent() const;
    /// Re-parents; with keepWorld the world pose stays, otherwise the local values do. nullptr detaches.
    void setParent(Transform* parent, bool keepWorld = true);
    void detach() { setParent(nullptr, true); }
    std::size_t childCount() const;
    Transform& child(std::size_t i) const;
    /// A descendant by a path of child names ("Hull/Bow"), or nullptr.
    Transform* find(std::string_view path) const;
    /// Index among the parent's children (or among the roots).
    std::size_t siblingIndex() const;
    bool isChildOf(const Transform& other) const;
    Transform* root();

    GameObject& gameObject() const { return *object_; }
    /// The world's transform-write count at this transform's last write of its own local values (0: none
    /// since it was made). Whether anything between two objects moved is a walk comparing these.
    std::uint64_t writeStamp() const { return writeStamp_; }

private:
    friend class GameObject;
    friend class World;
    /// Whether a value about to be written is finite; logs the first refusal on this object.
    bool acceptWrite(bool finite, const char* what) { return finite || refuseWrite(what); }
    /// Logs the first refused write on this object; always false.
    bool refuseWrite(const char* what);
    void assignPosition(Vec3 p);
    void assignRotation(Quat q);
    /// After a write of the local values or of the parent: stamps this transform with the world's count and
    /// marks its world matrix and those below it stale.
    void noteWrite();
    /// Marks the world matrices of this object and its descendants stale. The walk stops where everything
    /// below is known stale already (`belowStale_`).
    void markMoved();
    /// Computes the world matrix down the whole chain as the uncached one always was (right to left, from
    /// the object up to the root), so the cached matrix is the very matrix a fresh walk gives. (The world
    /// rotation and the lossy scale are kept the same way, each from its own walk.)
    void refresh() const;
    const Transform& fresh() const {
        if (!cached_) refresh();
        return *this;
    }
    /// The inverse of the (fresh) world matrix, kept until the matrix changes.
    const Mat4& inverseWorld() const;
    /// Marks the kept lossy scales of this object and its descendants stale (scale writes and re-parenting:
    /// a moving liner leaves its deck's scales alone).
    void markRescaled();

    GameObject* object_ = nullptr;
    Vec3 pos_{0.f};
    Quat rot_ = identityQuat();
    Vec3 scale_{1.f};
    bool refusedWrite_ = false;
    mutable bool cached_ = false;
    mutable bool belowStale_ = true;     // it and all its descendants hold no world matrix
    mutable bool inverseCached_ = false; // implies cached_
    mutable bool rotationCached_ = false;
    mutable bool localCached_ = false;
    mutable bool scaleCached_ = false;
    mutable bool belowRescaled_ = true; // it and all its descendants hold no lossy scale
    std::uint64_t writeStamp_ = 0;
    mutable Mat4 world_{1.f};                     // valid while cached_
    mutable Mat4 inverse_{1.f};                   // valid while inverseCached_
    mutable Mat4 local_{1.f};                     // valid while localCached_
    mutable Vec3 lossy_{1.f};                     // valid while scaleCached_
    mutable Quat worldRotation_ = identityQuat(); // valid while rotationCached_
};

// Starts a cache line, so that the flags and the transform the frame loop reads share one.
class alignas(64) GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    /// Sets the tag ("Untagged" for an empty one); the world's tag lists follow.
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

    bool activeSelf() const { return active_; }
    /// It and all its ancestors are active-self (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides; runs the created, enabled or disabled hooks inside the call.
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    World& world() const { return *world_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }
    /// Held as a template for copies; never part of the scene.
    bool isTemplate() const { return template_; }
    /// "Root/Child/Leaf".
    std::string path() const;

    // ---- components ------------------------------------------------------------------------------------
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component of a registered class; its hooks run at once when the object is active.
    template <class T> T& addComponent() { return static_cast<T&>(addComponent(classOf(typeid(T)))); }
    Component& addComponent(const ClassInfo& info);

    /// The first component of type T on this object, enabled or not.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// On this object, then its descendants depth first; inactive objects skipped unless asked for.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// On this object, then its ancestors, nearest first.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const ClassInfo& classOf(std::type_index type) const;

private:
    friend class World;
    friend class Transform;
    friend void setSceneFlags(GameObject&, bool, bool);
    friend void refreshActiveInHierarchy(GameObject&);
    friend SlotId detail::slotOf(const GameObject&);
    friend World* detail::worldOf(const GameObject&);
    GameObject() = default;

    /// Depth first from this object; `fn` returns false to stop. Returns false when stopped.
    template <class F> bool visit(bool includeInactive, F&& fn) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(*this)) return false;
        for (GameObject* c : children_)
            if (!c->visit(includeInactive, fn)) return false;
        return true;
    }

    // What the frame loop reads of every object each frame comes first: the flags, the parent, the transform.
    World* world_ = nullptr;
    bool active_ = true;
    bool template_ = false;
    bool inScene_ = false; // under the scene's roots (not a template or a half-built load)
    bool destroyed_ = false;
    bool activeInHierarchy_ = false; // kept up to date by refreshActiveInHierarchy
    GameObject* parent_ = nullptr;   // beside the transform: world values walk up through it
    Transform transform_;
    SlotId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace plat
