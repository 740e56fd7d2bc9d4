// Field values to and from JSON.
#include "platform/detail/SceneValues.h"

#include "platform/GameObject.h"

#include <cmath>

namespace plat {

namespace {

bool numbers(const Json& j, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

std::string readCurve(Curve& c, const Json& j) {
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) return "expected a curve: {\"keys\": [[time, value, inTangent, outTangent], ...]}";
        keys = &j["keys"];
    }
    if (!keys->is_array()) return "expected a list of curve keys";
    c.keys.clear();
    for (auto& k : *keys) {
        if (!k.is_array() || k.size() < 2 || k.size() > 4) return "a curve key is [time, value] or [time, value, in, out]";
        for (auto& e : k)
            if (!e.is_number()) return "a curve key holds numbers";
        CurveKey key{k[0].get<float>(), k[1].get<float>(), k.size() > 2 ? k[2].get<float>() : 0.f,
                     k.size() > 3 ? k[3].get<float>() : 0.f};
        c.keys.push_back(key);
    }
    return "";
}

} // namespace

std::string readValue(const ValueType& type, void* slot, const Json& v, ValueReader& r) {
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
        if (v.is_number_integer()) {
            *static_cast<int*>(slot) = v.get<int>();
            return "";
        }
        if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) {
            *static_cast<int*>(slot) = static_cast<int>(v.get<double>());
            return "";
        }
        return bad("expected a whole number");
    case FieldKind::Float:
        if (!v.is_number()) return bad("expected a number");
        *static_cast<float*>(slot) = v.get<float>();
        return "";
    case FieldKind::Double:
        if (!v.is_number()) return bad("expected a number");
        *static_cast<double*>(slot) = v.get<double>();
        return "";
    case FieldKind::String:
        if (!v.is_string()) return bad("expected text");
        *static_cast<std::string*>(slot) = v.get<std::string>();
        return "";
    case FieldKind::Vec2:
        if (!numbers(v, 2)) return bad("expected [x, y]");
        *static_cast<Vec2*>(slot) = {v[0].get<float>(), v[1].get<float>()};
        return "";
    case FieldKind::Vec3:
        if (!numbers(v, 3)) return bad("expected [x, y, z]");
        *static_cast<Vec3*>(slot) = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return "";
    case FieldKind::Vec4:
        if (!numbers(v, 4)) return bad("expected [x, y, z, w]");
        *static_cast<Vec4*>(slot) = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        return "";
    case FieldKind::Color: {
        Color c;
        if (v.is_string()) {
            auto parsed = parseHtmlColor(v.get<std::string>());
            if (!parsed) return bad("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            c = *parsed;
        } else if (numbers(v, 3) || numbers(v, 4)) {
            c = Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
        } else {
            return bad("expected a colour \"#RRGGBB\" or [r, g, b, a]");
        }
        *static_cast<Color*>(slot) = c;
        return "";
    }
    case FieldKind::Quat:
        if (!numbers(v, 3)) return bad("expected Euler angles [x, y, z] in degrees");
        *static_cast<Quat*>(slot) = quatFromEuler({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        return "";
    case FieldKind::Curve: {
        std::string err = readCurve(*static_cast<Curve*>(slot), v);
        return err.empty() ? "" : bad(err);
    }
    case FieldKind::Enum: {
        if (v.is_string()) {
            for (std::size_t i = 0; i < type.enumNames.size(); ++i)
                if (type.enumNames[i] == v.get<std::string>()) {
                    *static_cast<int*>(slot) = static_cast<int>(i);
                    return "";
                }
        } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<std::size_t>() < type.enumNames.size()) {
            *static_cast<int*>(slot) = v.get<int>();
            return "";
        }
        std::string names;
        for (auto& n : type.enumNames) names += (names.empty() ? "" : ", ") + n;
        return bad("expected one of: " + names);
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
        if (v.is_null()) return "";
        bool shaped = v.is_string() ||
                      (v.is_object() && ((v.contains("ref") && v["ref"].is_string()) ||
                                         (v.contains("template") && v["template"].is_string())));
        if (v.is_object())
            for (auto& [k, e] : v.items())
                if (k != "ref" && k != "template" && (k != "path" || !e.is_string())) shaped = false;
        if (!shaped) return bad("expected a reference: \"id\", {\"ref\": \"id\", \"path\": \"Child\"}, {\"template\": \"Name\"} or null");
        r.deferRef(r.indices, v, r.where);
        return "";
    }
    case FieldKind::Asset: {
        if (v.is_null()) return "";
        std::string name;
        if (v.is_string()) name = v.get<std::string>();
        else if (v.is_object() && v.contains("asset") && v["asset"].is_string() && v.size() == 1) name = v["asset"].get<std::string>();
        else return bad("expected an asset name");
        auto asset = r.asset(name);
        if (!asset) return bad("no asset is named '" + name + "'");
        if (!type.assignAsset(slot, asset)) return bad("asset '" + name + "' is not a " + type.targetType);
        return "";
    }
    case FieldKind::List: {
        if (!v.is_array()) return bad("expected a list");
        type.resize(slot, v.size());
        std::string base = r.where;
        for (std::size_t i = 0; i < v.size(); ++i) {
            r.where = base + "/" + std::to_string(i);
            r.indices.push_back(i);
            std::string err = readValue(*type.element, type.at(slot, i), v[i], r);
            r.indices.pop_back();
            if (!err.empty()) return err;
        }
        r.where = base;
        return "";
    }
    }
    return bad("unsupported field");
}

Json writeValue(const ValueType& type, const void* slot) {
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
    case FieldKind::Vec2: return vec(&static_cast<const Vec2*>(slot)->x, 2);
    case FieldKind::Vec3: return vec(&static_cast<const Vec3*>(slot)->x, 3);
    case FieldKind::Vec4: return vec(&static_cast<const Vec4*>(slot)->x, 4);
    case FieldKind::Color: {
        const Color& c = *static_cast<const Color*>(slot);
        return Json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Quat: {
        Vec3 e = eulerFromQuat(*static_cast<const Quat*>(slot));
        return vec(&e.x, 3);
    }
    case FieldKind::Curve: {
        Json a = Json::array();
        for (auto& k : static_cast<const Curve*>(slot)->keys) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
        return a;
    }
    case FieldKind::Enum: {
        int i = *static_cast<const int*>(slot);
        if (i >= 0 && static_cast<std::size_t>(i) < type.enumNames.size()) return type.enumNames[static_cast<std::size_t>(i)];
        return i;
    }
    case FieldKind::ObjectRef: {
        GameObject* o = static_cast<const Ref<GameObject>*>(slot)->get();
        return o ? Json(o->path()) : Json(nullptr);
    }
    case FieldKind::TransformRef: {
        Transform* t = static_cast<const Ref<Transform>*>(slot)->get();
        return t ? Json(t->gameObject().path()) : Json(nullptr);
    }
    case FieldKind::ComponentRef: {
        Component* c = type.readComponent(slot);
        return c ? Json(c->gameObject().path()) : Json(nullptr);
    }
    case FieldKind::Asset: {
        const Asset* a = type.readAsset(slot);
        return a ? Json(a->name) : Json(nullptr);
    }
    case FieldKind::List: {
        Json a = Json::array();
        void* list = const_cast<void*>(slot);
        std::size_t n = type.size(list);
        for (std::size_t i = 0; i < n; ++i) a.push_back(writeValue(*type.element, type.at(list, i)));
        return a;
    }
    }
    return nullptr;
}

} // namespace plat
