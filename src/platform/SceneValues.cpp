// Field values to and from JSON.
#include "platform/detail/SceneValues.h"

#include "platform/GameObject.h"

#include <cmath>

namespace plat {

namespace {

// Converts field values between JSON and the C++ objects that hold them, with a ValueType saying
// what kind of object an untyped slot points to. readValue checks the shape of the JSON, writes
// through the slot and returns an empty string, or returns a message and records the place of the
// fault in the ValueReader. Both directions call themselves for the elements of a list. References
// to scene objects are checked here only for shape and then handed to the reader's deferRef, while
// writeValue turns them into the path of their game object.
bool numbers(const Json& j, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

// Reads n float components; false when one is out of the float range.
bool floats(const Json& j, float* out) {
    // Writes one float for each element of j, so out must have room for j.size() of them. Callers
    // check the length first and pass a local array, which keeps a half-read value out of the
    // field.
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!jsonFloat(j[i], out[i])) return false;
    return true;
}

constexpr const char* kFloatRange = "a number is out of the float range";

// Takes either an object with "keys" or the bare list of keys. It returns an empty string on
// success and otherwise a message, to which readValue adds the place.
std::string readCurve(Curve& c, const Json& j) {
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) return "expected a curve: {\"keys\": [[time, value, inTangent, outTangent], ...]}";
        keys = &j["keys"];
    }
    if (!keys->is_array()) return "expected a list of curve keys";
    // The old keys go only once the outer shape is known to be right. A bad key further on leaves
    // the curve with the keys read before it.
    c.keys.clear();
    for (auto& k : *keys) {
        // The upper limit of 4 also keeps floats() inside the array f.
        if (!k.is_array() || k.size() < 2 || k.size() > 4)
            return "a curve key is [time, value] or [time, value, in, out]";
        // Tangents that are not given stay 0, so [0.5, 2] becomes time 0.5, value 2 and two flat
        // tangents.
        float f[4] = {0.f, 0.f, 0.f, 0.f};
        for (auto& e : k)
            if (!e.is_number()) return "a curve key holds numbers";
        if (!floats(k, f)) return kFloatRange;
        c.keys.push_back(CurveKey{f[0], f[1], f[2], f[3]});
    }
    return "";
}

} // namespace

// The slot is cast without a check, so it must point to an object of the type that belongs to
// type.kind.
std::string readValue(const ValueType& type, void* slot, const Json& v, ValueReader& r) {
    // Copies the current place at the moment of failure. For a list the innermost call does this,
    // and the outer calls pass the message on untouched, so errorWhere keeps naming the element.
    auto bad = [&](const std::string& what) {
        r.errorWhere = r.where;
        return what;
    };
    switch (type.kind) {
    case FieldKind::Bool:
        if (!v.is_boolean()) return bad("expected true or false");
        *static_cast<bool*>(slot) = v.get<bool>();
        return "";
    case FieldKind::Int:
        // Two messages for one failure: 3000000000 has no fraction and is reported as out of the
        // int range, while 2.5 or a text is reported as not being a whole number.
        if (!jsonInt(v, *static_cast<int*>(slot)))
            return bad(v.is_number() && std::floor(v.get<double>()) == v.get<double>()
                           ? "a whole number out of the int range"
                           : "expected a whole number");
        return "";
    case FieldKind::Float:
        if (!v.is_number()) return bad("expected a number");
        if (!jsonFloat(v, *static_cast<float*>(slot))) return bad(kFloatRange);
        return "";
    case FieldKind::Double:
        if (!v.is_number()) return bad("expected a number");
        if (!jsonDouble(v, *static_cast<double*>(slot))) return bad("a number is not finite");
        return "";
    case FieldKind::String:
        if (!v.is_string()) return bad("expected text");
        *static_cast<std::string*>(slot) = v.get_ref<const std::string&>();
        return "";
    case FieldKind::Vector2:
        // The exact length check guarantees that floats() fills all of f. The slot is assigned
        // last, so a component out of range leaves the old vector whole. The other vector kinds
        // follow the same order.
        if (!numbers(v, 2)) return bad("expected [x, y]");
        {
            float f[2];
            if (!floats(v, f)) return bad(kFloatRange);
            *static_cast<Vec2*>(slot) = {f[0], f[1]};
        }
        return "";
    case FieldKind::Vector3:
        if (!numbers(v, 3)) return bad("expected [x, y, z]");
        {
            float f[3];
            if (!floats(v, f)) return bad(kFloatRange);
            *static_cast<Vec3*>(slot) = {f[0], f[1], f[2]};
        }
        return "";
    case FieldKind::Vector4:
        if (!numbers(v, 4)) return bad("expected [x, y, z, w]");
        {
            float f[4];
            if (!floats(v, f)) return bad(kFloatRange);
            *static_cast<Vec4*>(slot) = {f[0], f[1], f[2], f[3]};
        }
        return "";
    case FieldKind::Color: {
        Color c;
        if (v.is_string()) {
            auto parsed = parseHtmlColor(v.get<std::string>());
            if (!parsed) return bad("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            c = *parsed;
        } else if (numbers(v, 3) || numbers(v, 4)) {
            // Alpha starts at 1 and is overwritten only by a fourth number: [1, 0.5, 0] gives an
            // opaque colour. The components are not clamped here.
            float f[4] = {0.f, 0.f, 0.f, 1.f};
            if (!floats(v, f)) return bad(kFloatRange);
            c = Color{f[0], f[1], f[2], f[3]};
        } else {
            return bad("expected a colour \"#RRGGBB\" or [r, g, b, a]");
        }
        *static_cast<Color*>(slot) = c;
        return "";
    }
    case FieldKind::Rotation:
        // Only the rotation is stored, not the angles. Since 370 and 10 degrees about one axis are
        // the same rotation, writeValue can give back other angles than were read.
        if (!numbers(v, 3)) return bad("expected Euler angles [x, y, z] in degrees");
        {
            float f[3];
            if (!floats(v, f)) return bad(kFloatRange);
            *static_cast<Quat*>(slot) = quatFromEuler({f[0], f[1], f[2]});
        }
        return "";
    case FieldKind::Curve: {
        std::string err = readCurve(*static_cast<Curve*>(slot), v);
        return err.empty() ? "" : bad(err);
    }
    // The slot holds the index of the name. Text must match a name exactly, and a whole number is
    // taken as the index itself: with three names 2 is accepted, while 3 and -1 end in the error
    // below.
    case FieldKind::Enum: {
        if (v.is_string()) {
            const std::string& name = v.get_ref<const std::string&>();
            for (std::size_t i = 0; i < type.enumNames.size(); ++i)
                if (type.enumNames[i] == name) {
                    *static_cast<int*>(slot) = static_cast<int>(i);
                    return "";
                }
        } else if (int i = -1; jsonInt(v, i) && i >= 0 && static_cast<std::size_t>(i) < type.enumNames.size()) {
            *static_cast<int*>(slot) = i;
            return "";
        }
        std::string names;
        for (auto& n : type.enumNames) names += (names.empty() ? "" : ", ") + n;
        return bad("expected one of: " + names);
    }
    case FieldKind::GameObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
        // Null is accepted without touching the slot, so the reference keeps what it held before.
        if (v.is_null()) return "";
        bool shaped = v.is_string() || (v.is_object() && ((v.contains("ref") && v["ref"].is_string()) ||
                                                          (v.contains("template") && v["template"].is_string())));
        // Refuses keys other than these three, and a "path" that is not text. A "path" alone is
        // not enough, as the test above needs "ref" or "template".
        if (v.is_object())
            for (auto& [k, e] : v.items())
                if (k != "ref" && k != "template" && (k != "path" || !e.is_string())) shaped = false;
        if (!shaped)
            return bad(
                "expected a reference: \"id\", {\"ref\": \"id\", \"path\": \"Child\"}, {\"template\": \"Name\"} or null");
        // Success here means only that the reference is well formed. The indices say which element
        // of the enclosing lists it belongs to, outermost first: element 2 of list 1 gives {1, 2}.
        r.deferRef(r.indices, v, r.where);
        return "";
    }
    case FieldKind::Asset: {
        if (v.is_null()) return "";
        std::string name;
        if (v.is_string()) name = v.get<std::string>();
        else if (v.is_object() && v.contains("asset") && v["asset"].is_string() && v.size() == 1)
            name = v["asset"].get<std::string>();
        else return bad("expected an asset name");
        auto asset = r.asset(name);
        if (!asset) return bad("no asset is named '" + name + "'");
        // The slot's exact type is known only to the ValueType, so assignAsset does the store and
        // reports an asset of the wrong type by returning false.
        if (!type.assignAsset(slot, asset)) return bad("asset '" + name + "' is not a " + type.targetType);
        return "";
    }
    case FieldKind::List: {
        if (!v.is_array()) return bad("expected a list");
        // The list gets its final length before any element is read, so a bad element leaves it at
        // full length with the later elements unread.
        type.resize(slot, v.size());
        // The element's place is the list's with "/<index>" added, and is cut back after each element.
        const std::size_t base = r.where.size();
        for (std::size_t i = 0; i < v.size(); ++i) {
            r.where.resize(base);
            r.where += '/';
            r.where += std::to_string(i);
            r.indices.push_back(i);
            std::string err = readValue(*type.element, type.at(slot, i), v[i], r);
            // Popped before the error check, so indices is balanced on failure too. r.where is
            // not: the early return leaves it at the failing element.
            r.indices.pop_back();
            if (!err.empty()) return err;
        }
        r.where.resize(base);
        return "";
    }
    }
    // Reached only by a kind without a case above, since each case returns.
    return bad("unsupported field");
}

Json writeValue(const ValueType& type, const void* slot) {
    // Reads n floats onward from the address of x, so the components of the vector types must lie
    // next to each other in the order x, y, z, w.
    auto vec = [](const float* p, int n) {
        Json a = Json::array();
        for (int i = 0; i < n; ++i) a.push_back(p[i]);
        return a;
    };
    switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(slot);
    case FieldKind::Int: return *static_cast<const int*>(slot);
    case FieldKind::Float: return *static_cast<const float*>(slot);
    case FieldKind::Double: return *static_cast<const double*>(slot);
    case FieldKind::String: return *static_cast<const std::string*>(slot);
    case FieldKind::Vector2: return vec(&static_cast<const Vec2*>(slot)->x, 2);
    case FieldKind::Vector3: return vec(&static_cast<const Vec3*>(slot)->x, 3);
    case FieldKind::Vector4: return vec(&static_cast<const Vec4*>(slot)->x, 4);
    case FieldKind::Color: {
        const Color& c = *static_cast<const Color*>(slot);
        // Colours come out as four numbers, alpha included, even if they were read from "#RRGGBB"
        // text.
        return Json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Rotation: {
        Vec3 e = eulerFromQuat(*static_cast<const Quat*>(slot));
        return vec(&e.x, 3);
    }
    case FieldKind::Curve: {
        Json a = Json::array();
        // Writes the bare list form with all four numbers per key, which readCurve accepts as it
        // stands.
        for (auto& k : static_cast<const Curve*>(slot)->keys) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
        return a;
    }
    case FieldKind::Enum: {
        int i = *static_cast<const int*>(slot);
        // An index without a name is written as the plain number, so the stored value still shows
        // in the output.
        if (i >= 0 && static_cast<std::size_t>(i) < type.enumNames.size())
            return type.enumNames[static_cast<std::size_t>(i)];
        return i;
    }
    case FieldKind::GameObjectRef: {
        GameObject* o = static_cast<const Ref<GameObject>*>(slot)->get();
        return o ? Json(o->path()) : Json(nullptr);
    }
    case FieldKind::TransformRef: {
        Transform* t = static_cast<const Ref<Transform>*>(slot)->get();
        return t ? Json(t->gameObject().path()) : Json(nullptr);
    }
    case FieldKind::ComponentRef: {
        // The value is the path of the owning game object, so it does not say which component was
        // meant. An empty reference becomes null.
        Component* c = type.readComponent(slot);
        return c ? Json(c->gameObject().path()) : Json(nullptr);
    }
    case FieldKind::Asset: {
        const Asset* a = type.readAsset(slot);
        return a ? Json(a->name) : Json(nullptr);
    }
    case FieldKind::List: {
        Json a = Json::array();
        // The const is cast away only to call type.size and type.at; nothing is changed through
        // the pointer here.
        void* list = const_cast<void*>(slot);
        std::size_t n = type.size(list);
        for (std::size_t i = 0; i < n; ++i) a.push_back(writeValue(*type.element, type.at(list, i)));
        return a;
    }
    }
    // A kind without a case becomes null, where readValue reports an error.
    return nullptr;
}

} // namespace plat
