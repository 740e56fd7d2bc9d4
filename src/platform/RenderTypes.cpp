// Registration of the platform's render and user-interface component classes, and the decoders of their
// asset kinds: "material", "mesh", "texture", "sprite" and "volumeProfile".
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/DataPaths.h"
#include "platform/FileRead.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Joystick.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/MeshRenderer.h"
#include "platform/PlatformTypes.h"
#include "platform/RectTransform.h"
#include "platform/ReflectionProbe.h"
#include "platform/RenderSettings.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/TrailRenderer.h"
#include "platform/Volume.h"
#include "platform/detail/SceneFormat.h"
#include "platform/detail/SceneValues.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

namespace fs = std::filesystem;

// The largest render target or picture side.
constexpr int kMaxTextureSize = 8192;

/// Reads a value of a scene field type (colours as "#RRGGBB" or [r, g, b, a], vectors as lists).
template <class T> bool readAs(const Json& j, T& out, const std::string& where, std::string& error) {
    // Callers pass `where` as a ready prefix such as "color: ", so a failure reads as that prefix
    // followed by what readValue reports. An empty string from readValue means success, and
    // `error` is then left as it was.
    ValueReader r;
    r.where = where;
    std::string err = readValue(valueTypeOf<T>(), &out, j, r);
    if (!err.empty()) error = where + err;
    return err.empty();
}

/// A file next to the scene, else under the game's data folder.
bool findFile(const std::string& name, const std::string& folder, std::string& out, std::string& error) {
    fs::path file = name;
    std::vector<fs::path> tries = {file};
    // A relative name is tried beside the scene first and under the data root second, so a scene's
    // own file wins over one of the same name in the data folder. An absolute name is tried only
    // as it stands.
    if (file.is_relative()) tries = {fs::path(folder) / file, fs::path(dataRoot()) / file};
    for (const fs::path& p : tries)
        if (fs::exists(p)) return out = p.string(), true;
    error = "file '" + name + "' not found";
    return false;
}

// ---- textures -----------------------------------------------------------------------------------------

std::shared_ptr<Texture> textureFrom(const Json& d, const std::string& folder, const std::string& where,
                                     std::string& error, std::initializer_list<const char*> extraKeys = {}) {
    if (!d.is_object()) {
        error = where + "expected a texture: {\"file\": ...}, {\"color\": ...} or {\"renderTarget\": [w, h]}";
        return nullptr;
    }
    // Unknown keys are refused, so a misspelt "fliter" fails with its name instead of being
    // dropped silently. `extraKeys` lets decodeSprite keep its own keys in the same object without
    // a plain texture accepting them.
    for (auto& [k, v] : d.items()) {
        bool known = false;
        for (const char* a : {"name", "type", "file", "color", "width", "height", "renderTarget", "filter", "wrap"})
            known = known || k == a;
        for (const char* a : extraKeys) known = known || k == a;
        if (!known) {
            error = where + "unknown key '" + k + "'";
            return nullptr;
        }
    }
    std::shared_ptr<Texture> t;
    // The source is chosen in a fixed order: "file", then "renderTarget", then plain colour. With
    // both "file" and "color" given, the file is used and the colour is never read.
    if (d.contains("file")) {
        std::string path;
        if (!d["file"].is_string()) return error = where + "'file' expects a path", nullptr;
        if (!findFile(d["file"].get<std::string>(), folder, path, error)) return error = where + error, nullptr;
        // The size limit is checked before Texture::fromFile, so a file that fails the check is
        // never decoded.
        if (!checkFileLimited(path, kAssetFileLimit, error)) return error = where + error, nullptr;
        t = Texture::fromFile(path);
    } else if (d.contains("renderTarget")) {
        Vec2 size{0.f};
        if (!readAs(d["renderTarget"], size, where + "renderTarget: ", error)) return nullptr;
        // Written as a negated "in range" test so that NaN is refused too, since every comparison
        // with NaN is false. The test must stay ahead of the casts to int below, which then only
        // drop a fraction: 256.7 becomes 256.
        if (!(size.x >= 1.f && size.y >= 1.f && size.x <= kMaxTextureSize && size.y <= kMaxTextureSize))
            return error =
                       where + "renderTarget: each side is from 1 to " + std::to_string(kMaxTextureSize) + " pixels",
                   nullptr;
        t = Texture::renderTarget(static_cast<int>(size.x), static_cast<int>(size.y));
    } else {
        Color c = Color::white;
        // An object with no keys still gives a white 4 by 4 texture. Sizes are clamped to 1 to 4
        // per side, so width 200 and height 2 give 4 by 2, and a zero or negative side becomes 1.
        int w = 4, h = 4;
        if (d.contains("color") && !readAs(d["color"], c, where + "color: ", error)) return nullptr;
        if (d.contains("width") && !readAs(d["width"], w, where + "width: ", error)) return nullptr;
        if (d.contains("height") && !readAs(d["height"], h, where + "height: ", error)) return nullptr;
        // A plain colour needs no more than a few pixels, whatever size the sprite claims.
        t = Texture::solid(c, std::clamp(w, 1, 4), std::clamp(h, 1, 4));
    }
    // "filter" and "wrap" are applied after the texture is made, so they work the same for files,
    // render targets and colours. Without the key the texture keeps its default; a value that is
    // not a string matches neither name and ends in the error.
    if (d.contains("filter")) {
        if (d["filter"] == "point") t->filter = TextureFilter::Point;
        else if (d["filter"] == "bilinear") t->filter = TextureFilter::Bilinear;
        else return error = where + "'filter' is \"point\" or \"bilinear\"", nullptr;
    }
    if (d.contains("wrap")) {
        if (d["wrap"] == "repeat") t->wrap = TextureWrap::Repeat;
        else if (d["wrap"] == "clamp") t->wrap = TextureWrap::Clamp;
        else return error = where + "'wrap' is \"repeat\" or \"clamp\"", nullptr;
    }
    return t;
}

std::shared_ptr<Asset> decodeTexture(const Json& d, const std::string& folder, std::string& error) {
    // The "faces" key alone selects the cube map form. That form takes no "filter", "wrap" or
    // other texture keys, and textureFrom does not know "faces", so a cube map can only be a
    // texture asset of its own, not an inline texture of a sprite or material.
    if (d.is_object() && d.contains("faces")) {
        // A cube map: six picture files, +x, -x, +y, -y, +z, -z.
        if (!onlyKeys(d, {"name", "type", "faces"}, "", error)) return nullptr;
        const Json& f = d["faces"];
        if (!f.is_array() || f.size() != 6)
            return error = "'faces' expects six picture files (+x, -x, +y, -y, +z, -z)", nullptr;
        std::vector<std::shared_ptr<Texture>> faces;
        // The pictures are added in list order, and that order is what assigns each one to its
        // side of the cube. One bad entry refuses the whole cube map.
        for (const Json& name : f) {
            std::string path;
            if (!name.is_string()) return error = "'faces' expects six picture files", nullptr;
            if (!findFile(name.get<std::string>(), folder, path, error)) return error = "faces: " + error, nullptr;
            faces.push_back(Texture::fromFile(path));
        }
        return Texture::cube(std::move(faces));
    }
    return textureFrom(d, folder, "", error);
}

// ---- sprites ------------------------------------------------------------------------------------------

std::shared_ptr<Asset> decodeSprite(const Json& d, const std::string& folder, std::string& error) {
    auto s = std::make_shared<Sprite>();
    // One object describes both the sprite and its texture. The sprite's own keys are named here
    // so that textureFrom lets them pass; a new sprite key has to be added to this list as well as
    // read below.
    s->texture = textureFrom(d, folder, "", error, {"pixelsPerUnit", "pivot", "uvRect", "pixelSize"});
    if (!s->texture) return nullptr;
    if (d.contains("pixelsPerUnit") && !readAs(d["pixelsPerUnit"], s->pixelsPerUnit, "pixelsPerUnit: ", error))
        return nullptr;
    if (d.contains("pivot") && !readAs(d["pivot"], s->pivot, "pivot: ", error)) return nullptr;
    if (d.contains("uvRect") && !readAs(d["uvRect"], s->uvRect, "uvRect: ", error)) return nullptr;
    if (d.contains("pixelSize") && !readAs(d["pixelSize"], s->pixelSize, "pixelSize: ", error)) return nullptr;
    // A plain colour sprite has the size the declaration gives, not its texture's few pixels.
    if (!d.contains("file") && s->pixelSize == Vec2(0.f)) {
        // A missing side counts as 100 here, although textureFrom takes 4 for it. With width 200
        // and height 50 the texture is 4 by 4 pixels while the sprite reports 200 by 50. A
        // "pixelSize" other than zero skips this step.
        int w = 100, h = 100;
        if (d.contains("width") && !readAs(d["width"], w, "width: ", error)) return nullptr;
        if (d.contains("height") && !readAs(d["height"], h, "height: ", error)) return nullptr;
        s->pixelSize = {float(w), float(h)};
    }
    // Checked after the key is read, so it covers a given value and the default alike. The negated
    // form refuses NaN as well as zero and negative numbers.
    if (!(s->pixelsPerUnit > 0.f)) return error = "'pixelsPerUnit' must be above 0", nullptr;
    return s;
}

// ---- materials ----------------------------------------------------------------------------------------

std::shared_ptr<Asset> decodeMaterial(const Json& d, const std::string& folder, std::string& error) {
    if (!onlyKeys(d,
                  {"name", "type", "shader", "blend", "renderQueue", "color", "colors", "floats", "textures", "offsets",
                   "scales"},
                  "", error))
        return nullptr;
    auto m = std::make_shared<Material>();
    if (d.contains("shader")) {
        if (!d["shader"].is_string()) return error = "'shader' expects a name", nullptr;
        m->shader = d["shader"].get<std::string>();
    }
    // The two see-through modes also move the material to queue 3000, while "opaque" leaves the
    // queue at its default. This has to run before "renderQueue" is read, so that an explicit
    // number wins: "alpha" with "renderQueue" 3100 ends at 3100.
    if (d.contains("blend")) {
        if (d["blend"] == "opaque") m->blend = BlendMode::Opaque;
        else if (d["blend"] == "alpha") m->blend = BlendMode::Alpha, m->renderQueue = 3000;
        else if (d["blend"] == "additive") m->blend = BlendMode::Additive, m->renderQueue = 3000;
        else return error = "'blend' is \"opaque\", \"alpha\" or \"additive\"", nullptr;
    }
    if (d.contains("renderQueue") && !readAs(d["renderQueue"], m->renderQueue, "renderQueue: ", error)) return nullptr;
    // Shorthand for the "_Color" property. The "colors" table is read later, so a "_Color" entry
    // there is set after this one.
    if (d.contains("color")) {
        Color c;
        if (!readAs(d["color"], c, "color: ", error)) return nullptr;
        m->setColor("_Color", c);
    }
    // Runs `each` over the entries of one optional table and stops at the first failure. A missing
    // table counts as success. The third argument is the error prefix, so a bad entry "_Gloss" in
    // "floats" is reported under "floats/_Gloss: ".
    auto table = [&](const char* key, auto&& each) {
        if (!d.contains(key)) return true;
        if (!d[key].is_object())
            return error = std::string("'") + key + "' expects an object of property values", false;
        for (auto& [name, v] : d[key].items())
            if (!each(name, v, std::string(key) + "/" + name + ": ")) return false;
        return true;
    };
    // The && chain stops at the first table that fails, so its message is the one left in `error`.
    // In each callback the comma expression performs the set and then yields true; the set is
    // skipped when the value did not read.
    bool ok = table("colors",
                    [&](const std::string& n, const Json& v, const std::string& at) {
                        Color c;
                        return readAs(v, c, at, error) && (m->setColor(n, c), true);
                    }) &&
              table("floats",
                    [&](const std::string& n, const Json& v, const std::string& at) {
                        float f = 0.f;
                        return readAs(v, f, at, error) && (m->setFloat(n, f), true);
                    }) &&
              table("textures",
                    [&](const std::string& n, const Json& v, const std::string& at) {
                        // An entry takes the same object form as a texture asset, with its files
                        // looked up in the same folders. Each entry builds its own texture, even
                        // when two of them name the same file.
                        auto t = textureFrom(v, folder, at, error);
                        return t && (m->setTexture(n, t), true);
                    }) &&
              table("offsets",
                    [&](const std::string& n, const Json& v, const std::string& at) {
                        Vec2 o{0.f};
                        return readAs(v, o, at, error) && (m->setTextureOffset(n, o), true);
                    }) &&
              table("scales", [&](const std::string& n, const Json& v, const std::string& at) {
                  Vec2 s{1.f};
                  return readAs(v, s, at, error) && (m->setTextureScale(n, s), true);
              });
    // A material that failed halfway is dropped here, so callers never get one with only some of
    // its properties set.
    return ok ? m : nullptr;
}

// ---- meshes -------------------------------------------------------------------------------------------

std::shared_ptr<Asset> decodeMesh(const Json& d, const std::string& folder, std::string& error) {
    if (!onlyKeys(d, {"name", "type", "primitive", "file", "positions", "normals", "uvs", "indices"}, "", error))
        return nullptr;
    // The shape comes from the first of these that is present: "primitive", then "file", then the
    // inline lists. The other keys are still accepted beside it but not read.
    if (d.contains("primitive")) {
        if (!d["primitive"].is_string()) return error = "'primitive' expects a name", nullptr;
        auto m = Mesh::primitive(d["primitive"].get<std::string>());
        if (!m) error = "'primitive' is box, sphere, cylinder, capsule, plane or quad";
        return m;
    }
    if (d.contains("file")) {
        std::string path;
        if (!d["file"].is_string()) return error = "'file' expects a path", nullptr;
        if (!findFile(d["file"].get<std::string>(), folder, path, error)) return nullptr;
        std::string text;
        // The whole file is read as text under the size limit and then parsed as OBJ. Parse errors
        // get the resolved path in front, which shows which of the two search folders the file
        // came from.
        if (!readFileLimited(path, kAssetFileLimit, text, error)) return nullptr;
        auto m = Mesh::fromObj(text, error);
        if (!m) error = path + ": " + error;
        return m;
    }
    auto m = std::make_shared<Mesh>();
    // Indices are read as signed numbers first so that a negative one can be seen and refused.
    // Cast straight to 32 unsigned bits, -1 would turn into 4294967295.
    std::vector<int> indices;
    if (!d.contains("positions") || !d.contains("indices"))
        return error = "a mesh needs a \"primitive\", a \"file\" or \"positions\" and \"indices\"", nullptr;
    if (!readAs(d["positions"], m->positions, "positions: ", error) ||
        !readAs(d["indices"], indices, "indices: ", error))
        return nullptr;
    if (d.contains("normals") && !readAs(d["normals"], m->normals, "normals: ", error)) return nullptr;
    if (d.contains("uvs") && !readAs(d["uvs"], m->uvs, "uvs: ", error)) return nullptr;
    for (int i : indices) {
        if (i < 0) return error = "indices must not be negative", nullptr;
        m->indices.push_back(static_cast<std::uint32_t>(i));
    }
    // Normals that are absent or given as an empty list are computed from the geometry; a list
    // that is given is kept as written.
    if (m->normals.empty()) m->recalculateNormals();
    if (!m->valid(&error)) return nullptr;
    return m;
}

// ---- post-processing profiles -------------------------------------------------------------------------

/// A parameter: a number (overridden) or {"value": x, "override": true|false}.
bool readParameter(const Json& j, VolumeParameter& p, const std::string& where, std::string& error) {
    // The bare number is the short form: "intensity": 2 stores 2 and marks the parameter as
    // overridden.
    if (j.is_number()) return p.set(j.get<float>()), true;
    if (!j.is_object() || !onlyKeys(j, {"value", "override"}, where, error)) {
        // onlyKeys may already have named the offending key, so the general message is written
        // only while `error` is empty, as it is for a value that is no object at all.
        if (error.empty()) error = where + "expected a number or {\"value\": ..., \"override\": ...}";
        return false;
    }
    if (j.contains("value") && !readAs(j["value"], p.value, where + "value: ", error)) return false;
    // Listing a parameter is enough to override it, so the flag is set before the optional
    // "override" key can clear it. {"value": 2, "override": false} keeps 2 but leaves the override
    // off, and {} overrides with the default value.
    p.overrideState = true;
    if (j.contains("override") && !readAs(j["override"], p.overrideState, where + "override: ", error)) return false;
    return true;
}

std::shared_ptr<Asset> decodeVolumeProfile(const Json& d, const std::string&, std::string& error) {
    if (!onlyKeys(d, {"name", "type", "bloom", "colorAdjustments"}, "", error)) return nullptr;
    auto p = std::make_shared<VolumeProfile>();
    // Reads one effect object. `params` pairs each accepted key with the field it fills, so a new
    // parameter needs only a new pair in the call. The pointers lead into the effect held by `p`,
    // which must therefore be created before the call.
    auto effect = [&](const char* key, std::initializer_list<std::pair<const char*, VolumeParameter*>> params,
                      bool& active) {
        const Json& e = d[key];
        std::string where = std::string(key) + ": ";
        if (!e.is_object()) return error = where + "expected an object", false;
        for (auto& [k, v] : e.items()) {
            // "active" is a plain switch of the effect, not a parameter with an override, so it is
            // read directly and skips the lookup below.
            if (k == "active") {
                if (!readAs(v, active, where + "active: ", error)) return false;
                continue;
            }
            auto it = std::find_if(params.begin(), params.end(), [&](const auto& q) { return k == q.first; });
            if (it == params.end()) return error = where + "unknown key '" + k + "'", false;
            if (!readParameter(v, *it->second, where + k + ": ", error)) return false;
        }
        return true;
    };
    // The effect is created only when its key is present, so an empty object still adds a bloom
    // with default values. Errors carry the full path, as in "bloom: threshold: value: ".
    if (d.contains("bloom")) {
        p->bloom = std::make_unique<Bloom>();
        Bloom& b = *p->bloom;
        if (!effect("bloom", {{"threshold", &b.threshold}, {"intensity", &b.intensity}}, b.active)) return nullptr;
    }
    if (d.contains("colorAdjustments")) {
        p->colorAdjustments = std::make_unique<ColorAdjustments>();
        ColorAdjustments& c = *p->colorAdjustments;
        if (!effect("colorAdjustments",
                    {{"postExposure", &c.postExposure}, {"saturation", &c.saturation}, {"hueShift", &c.hueShift}},
                    c.active))
            return nullptr;
    }
    return p;
}

} // namespace

void registerRenderTypes(TypeRegistry& types, AssetDecoders& assets) {
    types.add<Camera>();
    types.add<Light>();
    types.add<RenderSettings>();
    types.add<MeshFilter>();
    types.add<MeshRenderer>();
    types.add<SkinnedMeshRenderer>();
    types.add<SpriteRenderer>();
    types.add<LineRenderer>();
    types.add<TrailRenderer>();
    types.add<Canvas>();
    types.add<RectTransform>();
    types.add<Image>();
    types.add<Text>();
    types.add<Button>();
    types.add<InputField>();
    types.add<Joystick>();
    types.add<Volume>();
    types.add<ReflectionProbe>();
    // The decoders share one signature: the declaration, the folder for relative file names and
    // the error text. A refused declaration gives a null asset.
    assets.add("material", decodeMaterial);
    assets.add("mesh", decodeMesh);
    assets.add("texture", decodeTexture);
    assets.add("sprite", decodeSprite);
    assets.add("volumeProfile", decodeVolumeProfile);
}

} // namespace plat
