// Per-class registration of scene-settable fields and named operations, and the registry of component types.
//
// Sections: field kinds and traits; FieldInfo and OpInfo; ClassInfo and ClassBuilder; TypeRegistry;
// the registration macros.
//
//   class Fanrotate : public plat::Component {
//   public:
//       float SpeedY = 0.f;
//       NV_FIELDS(SpeedY)        // each member named once; the scene and dumps use these names
//       NV_OPS(StartRotate)      // named operations for delayed calls, buttons and animation events
//       void StartRotate();
//   };
//
// Fields register first (in the order written), then anything a static `describe(ClassBuilder<T>&)` adds
// (properties, enums with other names), then the operations.
#pragma once

#include "platform/Asset.h"
#include "platform/Color.h"
#include "platform/Curve.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace plat {

class Component;

// ---- field kinds and traits --------------------------------------------------------------------------

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Rotation,
    Curve,
    Enum,
    GameObjectRef,
    TransformRef,
    ComponentRef,
    Asset,
    List
};

/// How one value (a field, or an element of a list field) is read and written through an untyped address.
struct ValueType {
    FieldKind kind = FieldKind::Int;
    std::string targetType;             ///< component or asset class name, for messages
    std::vector<std::string> enumNames; ///< names of an enum's values 0, 1, ...
    /// Component references: stores `target` when it has the right type.
    std::function<bool(void* slot, Component* target)> assignComponent;
    std::function<Component*(const void* slot)> readComponent;
    /// Asset references: stores `asset` when it has the right type.
    std::function<bool(void* slot, const std::shared_ptr<Asset>& asset)> assignAsset;
    std::function<const Asset*(const void* slot)> readAsset;
    /// Lists: element type and access.
    std::shared_ptr<ValueType> element;
    std::function<std::size_t(const void* list)> size;
    std::function<void(void* list, std::size_t n)> resize;
    std::function<void*(void* list, std::size_t i)> at;
};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using target = T; };
template <class T> struct IsAssetPtr : std::false_type {};
template <class T> struct IsAssetPtr<std::shared_ptr<T>> : std::is_base_of<Asset, T> { using target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using element = T; };

template <class T> std::string typeLabel();

/// Enums declared with NV_ENUM or NV_MEMBER_ENUM carry the names scene data writes them by.
template <class T>
concept HasEnumNames = requires(T t) {
    { nvEnumNames(t) } -> std::convertible_to<const std::vector<std::string>&>;
};

/// The ValueType of a C++ field type; a compile error names an unsupported type.
template <class T> ValueType valueTypeOf(std::vector<std::string> enumNames = {}) {
    ValueType v;
    if constexpr (std::is_same_v<T, bool>) v.kind = FieldKind::Bool;
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "enum fields must be int-sized");
        v.kind = FieldKind::Enum;
        if constexpr (HasEnumNames<T>) {
            if (enumNames.empty()) enumNames = nvEnumNames(T{});
        }
        v.enumNames = std::move(enumNames);
    } else if constexpr (std::is_same_v<T, int>) v.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>) v.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, double>) v.kind = FieldKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) v.kind = FieldKind::String;
    else if constexpr (std::is_same_v<T, Vec2>) v.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<T, Vec3>) v.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<T, Vec4>) v.kind = FieldKind::Vector4;
    else if constexpr (std::is_same_v<T, Color>) v.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<T, Quat>) v.kind = FieldKind::Rotation;
    else if constexpr (std::is_same_v<T, Curve>) v.kind = FieldKind::Curve;
    else if constexpr (std::is_same_v<T, Ref<GameObject>>) v.kind = FieldKind::GameObjectRef;
    else if constexpr (std::is_same_v<T, Ref<Transform>>) v.kind = FieldKind::TransformRef;
    else if constexpr (IsRef<T>::value) {
        using C = typename IsRef<T>::target;
        v.kind = FieldKind::ComponentRef;
        v.targetType = typeLabel<C>();
        v.assignComponent = [](void* slot, Component* target) {
            C* c = dynamic_cast<C*>(target);
            if (target && !c) return false;
            *static_cast<Ref<C>*>(slot) = Ref<C>(c);
            return true;
        };
        v.readComponent = [](const void* slot) -> Component* { return static_cast<const Ref<C>*>(slot)->get(); };
    } else if constexpr (IsAssetPtr<T>::value) {
        using A = typename IsAssetPtr<T>::target;
        v.kind = FieldKind::Asset;
        v.targetType = typeLabel<A>();
        v.assignAsset = [](void* slot, const std::shared_ptr<Asset>& asset) {
            auto a = std::dynamic_pointer_cast<A>(asset);
            if (asset && !a) return false;
            *static_cast<std::shared_ptr<A>*>(slot) = std::move(a);
            return true;
        };
        v.readAsset = [](const void* slot) -> const Asset* {
            return static_cast<const std::shared_ptr<A>*>(slot)->get();
        };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::element;
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for lists of flags");
        v.kind = FieldKind::List;
        v.element = std::make_shared<ValueType>(valueTypeOf<E>(std::move(enumNames)));
        v.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
        v.resize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
        v.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be set from scene data");
    }
    return v;
}

/// A readable class name for messages; components and assets give their registered name when they have one.
template <class T> std::string typeLabel() {
    if constexpr (requires { T::kTypeName; }) return T::kTypeName;
    else return typeid(T).name();
}

// ---- fields and operations ----------------------------------------------------------------------------

/// A scene-settable field of a component class: a member, or a getter/setter pair (then `address` is empty).
struct FieldInfo {
    std::string name;
    ValueType type;
    std::function<void*(Component&)> address;
    /// Properties only: hands a temporary holding the value to `use`.
    std::function<void(const Component&, const std::function<void(const void*)>& use)> read;
    /// Properties only: lets `fill` write a temporary, then passes it to the setter; empty = read only.
    std::function<void(Component&, const std::function<void(void*)>& fill)> write;
    bool readOnly() const { return !address && !write; }
};

/// Argument of a named operation called by a button, an animation event or the scene data.
using OpArg = std::variant<std::monostate, int, float, std::string>;

/// The bytes of a member-function pointer, so a game call by pointer finds the operation's registered name.
struct MemberKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    template <class F>
        requires std::is_member_function_pointer_v<F>
    static MemberKey of(F fn) {
        static_assert(sizeof(F) <= 2 * sizeof(void*), "unexpected member-pointer size");
        MemberKey k;
        k.type = typeid(F);
        std::memcpy(k.bytes.data(), &fn, sizeof(F));
        return k;
    }
    bool operator==(const MemberKey&) const = default;
};

struct OpInfo {
    std::string name;
    std::function<void(Component&, const OpArg&)> call;
    MemberKey key;
};

// ---- classes ------------------------------------------------------------------------------------------

/// The per-frame hooks a class overrides (bits of ClassInfo::hooks), so the frame loop and the contact
/// delivery visit only components that do something there.
enum HookBits : std::uint32_t {
    kHookPhysicsStep = 1u << 0,
    kHookFrame = 1u << 1,
    kHookContacts = 1u << 2, ///< any of the trigger and collision hooks
    kAllHooks = 0xFFFFFFFFu,
};

/// The HookBits of T's overrides (defined with Component).
template <class T> std::uint32_t overriddenHooks();

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::uint32_t hooks = kAllHooks;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::map<std::string, OpInfo, std::less<>> ops;

    const FieldInfo* findField(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OpInfo* findOp(std::string_view n) const {
        auto it = ops.find(n);
        return it == ops.end() ? nullptr : &it->second;
    }
    /// The registered operation a member-function pointer names, or nullptr.
    template <class F>
        requires std::is_member_function_pointer_v<F>
    const OpInfo* findOp(F fn) const {
        const MemberKey k = MemberKey::of(fn);
        for (const auto& [_, o] : ops)
            if (o.key == k) return &o;
        return nullptr;
    }
};

/// Filled by a class's static `describe(ClassBuilder<T>&)`.
template <class T> class ClassBuilder {
public:
    using Class = T;
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    /// A member field settable by the scene data and shown in dumps.
    template <class M> ClassBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = valueTypeOf<M>();
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// An enum member written in scene data by the names given (value 0 first).
    template <class M> ClassBuilder& enumField(std::string name, M T::*member, std::vector<std::string> names) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = valueTypeOf<M>(std::move(names));
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// A value computed by a getter (and written by a setter, when given).
    template <class V>
    ClassBuilder& property(std::string name, V (T::*getter)() const, void (T::*setter)(V) = nullptr) {
        using D = std::decay_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = valueTypeOf<D>();
        f.read = [getter](const Component& c, const std::function<void(const void*)>& use) {
            D v = (static_cast<const T&>(c).*getter)();
            use(&v);
        };
        if (setter)
            f.write = [setter](Component& c, const std::function<void(void*)>& fill) {
                D v{};
                fill(&v);
                (static_cast<T&>(c).*setter)(v);
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A named operation without an argument.
    ClassBuilder& op(std::string name, void (T::*fn)()) {
        return addOp(
            std::move(name), [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }, MemberKey::of(fn));
    }
    /// A named operation with an int, float or text argument (a missing argument reads 0 or "").
    ClassBuilder& op(std::string name, void (T::*fn)(int)) {
        return addOp(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argInt(a)); },
            MemberKey::of(fn));
    }
    ClassBuilder& op(std::string name, void (T::*fn)(float)) {
        return addOp(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argFloat(a)); },
            MemberKey::of(fn));
    }
    ClassBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        return addOp(
            std::move(name),
            [fn](Component& c, const OpArg& a) {
                (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a)
                                                                                : std::string());
            },
            MemberKey::of(fn));
    }
    ClassBuilder& op(std::string name, void (T::*fn)(bool)) {
        return addOp(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argInt(a) != 0); },
            MemberKey::of(fn));
    }

private:
    static int argInt(const OpArg& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        // A real number becomes the nearest whole number the int holds, toward zero (no number at all reads 0).
        if (auto* f = std::get_if<float>(&a)) {
            if (!(*f == *f)) return 0;
            if (*f >= 2147483647.f) return std::numeric_limits<int>::max();
            if (*f <= -2147483648.f) return std::numeric_limits<int>::min();
            return static_cast<int>(*f);
        }
        return 0;
    }
    static float argFloat(const OpArg& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return 0.f;
    }
    ClassBuilder& addOp(std::string name, std::function<void(Component&, const OpArg&)> fn, MemberKey key) {
        OpInfo o{name, std::move(fn), key};
        info_.ops.insert_or_assign(std::move(name), std::move(o));
        return *this;
    }
    ClassInfo& info_;
};

// ---- the registry -------------------------------------------------------------------------------------

/// Every component class a world can create, by name and by C++ type.
class TypeRegistry {
public:
    /// Registers T under `name`; T must be default-constructible and copyable and may have a static
    /// `describe(ClassBuilder<T>&)`. Registering one name twice replaces the first.
    template <class T> ClassInfo& add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        info->type = typeid(T);
        info->hooks = overriddenHooks<T>();
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->clone = [](const Component& c) {
            return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
        };
        ClassBuilder<T> b(*info);
        if constexpr (requires(ClassBuilder<T> & cb) { T::template nvFields<ClassBuilder<T>>(cb); })
            T::template nvFields<ClassBuilder<T>>(b);
        if constexpr (requires(ClassBuilder<T> & cb) { T::describe(cb); }) T::describe(b);
        if constexpr (requires(ClassBuilder<T> & cb) { T::template nvOps<ClassBuilder<T>>(cb); })
            T::template nvOps<ClassBuilder<T>>(b);
        ClassInfo& ref = *info;
        byType_[typeid(T)] = &ref;
        byName_[name] = std::move(info);
        return ref;
    }
    template <class T> ClassInfo& add() { return add<T>(T::kTypeName); }

    const ClassInfo* find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const ClassInfo* find(std::type_index type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }
    template <class T> const ClassInfo* find() const { return find(std::type_index(typeid(T))); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, _] : byName_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

} // namespace plat

// ---- registration macros -------------------------------------------------------------------------------

#define NV_PP_EXPAND(...) NV_PP_EXPAND4(NV_PP_EXPAND4(NV_PP_EXPAND4(NV_PP_EXPAND4(__VA_ARGS__))))
#define NV_PP_EXPAND4(...) NV_PP_EXPAND3(NV_PP_EXPAND3(NV_PP_EXPAND3(NV_PP_EXPAND3(__VA_ARGS__))))
#define NV_PP_EXPAND3(...) NV_PP_EXPAND2(NV_PP_EXPAND2(NV_PP_EXPAND2(NV_PP_EXPAND2(__VA_ARGS__))))
#define NV_PP_EXPAND2(...) NV_PP_EXPAND1(NV_PP_EXPAND1(NV_PP_EXPAND1(NV_PP_EXPAND1(__VA_ARGS__))))
#define NV_PP_EXPAND1(...) __VA_ARGS__
#define NV_PP_PARENS ()
/// Applies `macro` to each argument (up to 256).
#define NV_FOR_EACH(macro, ...) __VA_OPT__(NV_PP_EXPAND(NV_PP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define NV_PP_FOR_EACH_HELPER(macro, a1, ...)                                                                          \
    macro(a1) __VA_OPT__(NV_PP_FOR_EACH_AGAIN NV_PP_PARENS(macro, __VA_ARGS__))
#define NV_PP_FOR_EACH_AGAIN() NV_PP_FOR_EACH_HELPER

#define NV_PP_FIELD(m) nvBuilder.field(#m, &NvClass::m);
#define NV_PP_OP(m) nvBuilder.op(#m, &NvClass::m);
#define NV_PP_NAME(m) #m,

/// Registers the named members as scene-settable fields, in this order.
#define NV_FIELDS(...)                                                                                                 \
    template <class NvBuilder> static void nvFields(NvBuilder& nvBuilder) {                                            \
        using NvClass = typename NvBuilder::Class;                                                                     \
        NV_FOR_EACH(NV_PP_FIELD, __VA_ARGS__)                                                                          \
    }
/// Registers the named member functions as operations (no argument, or one int, float, bool or text).
#define NV_OPS(...)                                                                                                    \
    template <class NvBuilder> static void nvOps(NvBuilder& nvBuilder) {                                               \
        using NvClass = typename NvBuilder::Class;                                                                     \
        NV_FOR_EACH(NV_PP_OP, __VA_ARGS__)                                                                             \
    }
/// An int-sized enum at namespace scope whose scene-data names are its enumerators' names.
#define NV_ENUM(Name, ...)                                                                                             \
    enum class Name : int { __VA_ARGS__ };                                                                             \
    inline const std::vector<std::string>& nvEnumNames(Name) {                                                         \
        static const std::vector<std::string> names{NV_FOR_EACH(NV_PP_NAME, __VA_ARGS__)};                             \
        return names;                                                                                                  \
    }
/// The same for an enum declared inside a class.
#define NV_MEMBER_ENUM(Name, ...)                                                                                      \
    enum class Name : int { __VA_ARGS__ };                                                                             \
    friend const std::vector<std::string>& nvEnumNames(Name) {                                                         \
        static const std::vector<std::string> names{NV_FOR_EACH(NV_PP_NAME, __VA_ARGS__)};                             \
        return names;                                                                                                  \
    }
