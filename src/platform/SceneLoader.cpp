// Reads a scene file into the world: assets, templates, objects, components and references.
//
// Sections: file reading; values; the loader (assets, templates, objects, references); World::loadScene.
// Everything is built before any hook runs; a bad file is refused as a whole with one message that names
// the file and the place in it.
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/DataPaths.h"
#include "platform/FileRead.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneChecks.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/detail/SceneFormat.h"
#include "platform/detail/SceneValues.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>

namespace plat {

namespace fs = std::filesystem;

// ---- the library ----------------------------------------------------------------------------------------

SceneLibrary::SceneLibrary(std::string folder)
    : folder_(std::move(folder)), decoders_(std::make_unique<AssetDecoders>()) {}

// An empty root is handled apart, since appending to it would give "/scenes", an absolute path,
// instead of a folder relative to the working directory.
std::string SceneLibrary::defaultFolder() {
    std::string root = dataRoot();
    return root.empty() ? std::string("scenes") : root + "/scenes";
}

std::string SceneLibrary::resolve(std::string_view nameOrPath) const {
    std::string s(nameOrPath);
    // The length test makes a bare ".json" count as a name rather than a path. "Menu" becomes
    // "<folder>/Menu.json", while "other/Menu.json" stays as it is and ignores the folder.
    if (s.size() > 5 && s.ends_with(".json")) return s;
    return folder_ + "/" + s + ".json";
}

std::string SceneLibrary::sceneNameOf(std::string_view nameOrPath) {
    std::string s(nameOrPath);
    // Only here is the folder part dropped; a name without the ending comes back whole, so
    // "levels/One" stays "levels/One".
    if (s.ends_with(".json")) return fs::path(s).stem().string();
    return s;
}

namespace {

// Thrown from any depth of the build and caught in tryBuild. It does not derive from
// std::exception, which keeps finished messages, already naming their place, apart from errors
// that still need one.
struct LoadError {
    std::string message;
};

Json readJsonFile(const std::string& path) {
    Json doc;
    std::string error;
    if (!readJsonLimited(path, doc, error)) throw LoadError{error};
    return doc;
}

/// Calls `fn(element, place)` for each element of a list, its place being `prefix` and its index (one buffer).
template <class F> void forEachAt(const Json& list, std::string prefix, F&& fn) {
    // The length of the fixed part. Each round cuts the buffer back to it before adding the index,
    // so "/children/9" becomes "/children/10". The callee gets a reference to this buffer and must
    // copy the place if it keeps it.
    const std::size_t base = prefix.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        prefix.resize(base);
        prefix += std::to_string(i);
        fn(list[i], prefix);
    }
}

// ---- the loader ---------------------------------------------------------------------------------------

class Loader {
public:
    // hereFile_ copies file_, not the parameter, which has been moved from by then. This relies on
    // file_ being declared before hereFile_, as members are initialised in declaration order.
    Loader(World& world, std::string file) : world_(world), file_(std::move(file)), hereFile_(file_) {}

    /// Builds the scene detached; on success hands back roots and templates, else throws LoadError.
    void build() {
        // The parsed files stay alive for the whole build: the template declarations point into them.
        const Json& doc = docs_.emplace_back(readJsonFile(file_));
        if (!doc.is_object()) fail(file_, "", "a scene file holds one JSON object");
        checkKeys(doc, file_, "", {"scene", "fixedStep", "include", "assets", "templates", "objects"});
        if (doc.contains("fixedStep")) {
            double step = 0;
            if (!jsonDouble(doc["fixedStep"], step) || step <= 0)
                fail(file_, "/fixedStep", "expected a positive number");
            if (step < kMinFixedStep) fail(file_, "/fixedStep", "expected a step of 0.001 seconds or more");
            // Stays 0 when the file sets no step, which loadScene takes as leaving the current
            // step alone.
            fixedStep_ = step;
        }
        // All declarations, those of included files too, are gathered before anything uses them,
        // so a template may name one declared later. checkShape needs the full set and must pass
        // before buildObject starts to recurse.
        readDeclarations(doc, file_);
        checkShape(doc);
        // Runtime templates first (one built copy of each, for copies made while the game runs), so that
        // references to templates from anywhere resolve once everything is built.
        for (auto& [name, decl] : templateDecls_) {
            // Each template is built in a scope of its own, so two templates may use the same id.
            Scope& ts = newScope();
            GameObject* t = buildObject(*decl.json, decl.file, decl.where, ts, 0);
            t->setName(name);
            builtTemplates_.push_back(t);
        }
        // The scene's root objects and their children share this one scope and can refer to one
        // another by id.
        Scope& scope = newScope();
        if (doc.contains("objects")) {
            const Json& objs = doc["objects"];
            if (!objs.is_array()) fail(file_, "/objects", "expected a list of objects");
            for (std::size_t i = 0; i < objs.size(); ++i)
                roots_.push_back(buildObject(objs[i], file_, "/objects/" + std::to_string(i), scope, 0));
        }
        // Only now does every object exist, so a reference may point forward in the file.
        // checkOperations has to follow, since it looks at the targets filled in here.
        resolvePending();
        checkOperations();
    }

    /// Where the loader was when something unforeseen went wrong: "<file>: at <place>".
    std::string here() const { return hereFile_ + ": at " + (hereWhere_.empty() ? std::string("/") : hereWhere_); }

    /// Frees the parsed files and id scopes, which only the build needs (a large scene's take a while).
    void releaseFiles() {
        // To be called only once build has ended, as pending references also point into the files
        // and scopes. The roots, the built templates and the step stay, because the load still
        // needs them.
        templateDecls_.clear(); // they point into the files
        docs_.clear();
        scopes_.clear();
    }

    // Nothing else in the loader gives the detached objects back; its destruction alone leaves
    // them in the world. Clearing the lists makes a second call harmless.
    void discard() {
        for (GameObject* r : roots_) world_.discardDetached(r);
        for (GameObject* t : builtTemplates_) world_.discardDetached(t);
        roots_.clear();
        builtTemplates_.clear();
    }

    std::vector<GameObject*> roots_;
    std::vector<GameObject*> builtTemplates_;
    double fixedStep_ = 0;

private:
    // The ids of one template body or of the scene proper. Objects and components have separate
    // maps but share one set of names, so a new id is checked against both.
    struct Scope {
        std::map<std::string, GameObject*> objects;
        std::map<std::string, Component*> components;
    };
    // `json` points into docs_. The file and place go along so that a fault inside a template is
    // reported where the template is written, not where it is used.
    struct TemplateDecl {
        const Json* json;
        std::string file, where;
    };
    struct BuiltComponent {
        Component* component;
        std::string file, where;
    };
    // A reference met during the build, whose target may not exist yet. Its destination is kept as
    // a field and list indices, and resolvePending walks to the slot: indices {2} mean the third
    // element of the field's list.
    struct PendingRef {
        Component* component;
        const FieldInfo* field;
        std::vector<std::size_t> indices;
        const Json* value; ///< inside one of the parsed files, which outlive the build
        Scope* scope;
        std::string file, where;
    };

    // An empty place is the document itself and is shown as "/". A typical message reads
    // "scenes/A.json: at /objects/3/name: expected text".
    [[noreturn]] static void fail(const std::string& file, const std::string& where, const std::string& what) {
        throw LoadError{file + ": at " + (where.empty() ? std::string("/") : where) + ": " + what};
    }

    // Refusing unknown keys keeps a misspelt one from being silently ignored.
    static void checkKeys(const Json& j, const std::string& file, const std::string& where,
                          std::initializer_list<std::string_view> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
                fail(file, where, "unknown key '" + k + "'");
        }
    }

    // The returned reference stays good as more scopes are added, because a deque does not move
    // its elements when it grows at the end. Pending references keep pointers to scopes and depend
    // on that.
    Scope& newScope() { return scopes_.emplace_back(); }

    // Notes the place for here(), which is used when an exception other than LoadError ends the
    // build. fail takes its place as an argument and does not read this.
    void at(const std::string& file, const std::string& where) {
        hereFile_ = file;
        hereWhere_ = where;
    }

    // Template cycles, nesting and the number of objects, refused before anything is built.
    void checkShape(const Json& doc) {
        std::map<std::string, const Json*> templates;
        for (auto& [name, decl] : templateDecls_) templates[name] = decl.json;
        std::vector<std::string> cycle = findTemplateCycle(templates);
        if (!cycle.empty()) {
            std::string chain;
            for (const std::string& n : cycle) chain += (chain.empty() ? "" : " -> ") + n;
            // The cycle holds only declared names, so this lookup finds an existing entry and adds
            // none.
            const TemplateDecl& d = templateDecls_[cycle.front()];
            fail(d.file, d.where, "templates contain themselves: " + chain);
        }
        SceneMeasure measure(templates);
        std::uint64_t total = 0;
        // Adds to one running total and reports the top-level declaration that broke a limit, even
        // if the cause lies in a template it uses.
        auto count = [&](const Json& decl, const std::string& file, const std::string& where) {
            std::uint64_t n = 0;
            if (!measure.measure(decl, n))
                fail(file, where, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
            // Cannot overflow: the total is at most 200000 before the addition and n at most
            // 200001.
            total += n;
            if (total > kMaxSceneObjects)
                fail(file, where, "the scene would create more than " + std::to_string(kMaxSceneObjects) + " objects");
        };
        // Each template counts once for its runtime copy, besides every instance. A template of 3
        // objects used by two scene objects makes 3 + 3 + 3 = 9.
        for (auto& [name, decl] : templateDecls_) count(*decl.json, decl.file, decl.where);
        if (doc.contains("objects") && doc["objects"].is_array())
            for (std::size_t i = 0; i < doc["objects"].size(); ++i)
                count(doc["objects"][i], file_, "/objects/" + std::to_string(i));
    }

    // Handles includes first, then this file's own assets and templates, so included names are
    // already taken when this file declares its own. Names are shared by all the files of the
    // scene.
    void readDeclarations(const Json& doc, const std::string& file) {
        // Includes and asset declarations are taken relative to the file they stand in, not to the
        // main scene file.
        std::string folder = fs::path(file).parent_path().string();
        if (doc.contains("include")) {
            const Json& inc = doc["include"];
            if (!inc.is_array()) fail(file, "/include", "expected a list of file names");
            for (std::size_t i = 0; i < inc.size(); ++i) {
                if (!inc[i].is_string()) fail(file, "/include/" + std::to_string(i), "expected a file name");
                // Normalising makes different spellings of a path equal for the set below:
                // "scenes/../shared/a.json" becomes "shared/a.json".
                std::string path = (fs::path(folder) / inc[i].get<std::string>()).lexically_normal().string();
                // A file reached by several routes is read once; reading it again would report its
                // names as declared twice. The path goes in before the file is read, so two
                // included files that include each other come to an end.
                if (!included_.insert(path).second) continue;
                // Checked here so that the message points at the include entry rather than at the
                // file that is not there.
                if (!fs::is_regular_file(path))
                    fail(file, "/include/" + std::to_string(i), "cannot read '" + path + "'");
                at(path, "");
                // `doc` is itself an element of docs_ and is used again after this. Adding to a
                // deque leaves references to its elements valid; with a vector, `doc` could
                // dangle.
                const Json& sub = docs_.emplace_back(readJsonFile(path));
                if (!sub.is_object()) fail(path, "", "an included file holds one JSON object");
                checkKeys(sub, path, "", {"include", "assets", "templates"});
                readDeclarations(sub, path);
            }
        }
        if (doc.contains("assets")) {
            const Json& as = doc["assets"];
            if (!as.is_array()) fail(file, "/assets", "expected a list of assets");
            for (std::size_t i = 0; i < as.size(); ++i) readAsset(as[i], file, "/assets/" + std::to_string(i), folder);
        }
        if (doc.contains("templates")) {
            const Json& ts = doc["templates"];
            if (!ts.is_array()) fail(file, "/templates", "expected a list of template objects");
            for (std::size_t i = 0; i < ts.size(); ++i) {
                std::string where = "/templates/" + std::to_string(i);
                if (!ts[i].is_object() || !ts[i].contains("name") || !ts[i]["name"].is_string())
                    fail(file, where, "a template needs a \"name\"");
                std::string name = ts[i]["name"].get<std::string>();
                // A scene cannot replace a template from an included file by declaring the name
                // again; it is refused.
                if (templateDecls_.count(name)) fail(file, where, "template '" + name + "' is declared twice");
                templateDecls_[name] = {&ts[i], file, where};
            }
        }
    }

    void readAsset(const Json& a, const std::string& file, const std::string& where, const std::string& folder) {
        at(file, where);
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("type") ||
            !a["type"].is_string())
            fail(file, where, "an asset needs a \"name\" and a \"type\"");
        std::string name = a["name"].get<std::string>();
        std::string type = a["type"].get<std::string>();
        if (assets_.count(name)) fail(file, where, "asset '" + name + "' is declared twice");
        const AssetDecoder* dec = world_.sceneLibrary().decoders().find(type);
        if (!dec) fail(file, where, "unknown asset type '" + type + "'");
        std::string error;
        // The decoder for the type does the reading; a null result is a refusal, and its error
        // text, if it gave one, becomes the message.
        std::shared_ptr<Asset> asset = (*dec)(a, folder, error);
        if (!asset) fail(file, where, error.empty() ? "bad " + type + " declaration" : error);
        asset->name = name;
        assets_[name] = std::move(asset);
    }

    // The keys of an object declaration, read in one walk over it.
    enum ObjectKey {
        kTemplate,
        kName,
        kId,
        kTag,
        kLayer,
        kActive,
        kPosition,
        kRotation,
        kScale,
        kSet,
        kComponents,
        kChildren,
        kObjectKeys
    };
    struct ObjectKeys {
        // A null entry means the key is absent. The others point into the declaration, so this is
        // usable only as long as its parsed file is.
        const Json* value[kObjectKeys] = {};
        const std::string* unknown = nullptr;      ///< first key that no declaration takes
        const std::string* unknownPlain = nullptr; ///< the same for a declaration without a template
        const Json* operator[](ObjectKey k) const { return value[k]; }
    };

    static ObjectKeys objectKeys(const Json& j) {
        // Must list the names in the order of ObjectKey: the position found here is cast straight
        // to the enumerator. "name" is found at 1, which is kName.
        static constexpr std::string_view kNames[kObjectKeys] = {"template", "name",   "id",         "tag",
                                                                 "layer",    "active", "position",   "rotation",
                                                                 "scale",    "set",    "components", "children"};
        ObjectKeys keys;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const std::string_view* n = std::find(std::begin(kNames), std::end(kNames), k);
            if (n == std::end(kNames)) {
                if (!keys.unknown) keys.unknown = &k;
                if (!keys.unknownPlain) keys.unknownPlain = &k;
                continue;
            }
            const auto key = static_cast<ObjectKey>(n - std::begin(kNames));
            keys.value[key] = &it.value();
            // "set" is a known key but has a meaning only beside "template". Whether there is one
            // is not known until the walk ends, so both answers are collected and buildObject
            // picks one.
            if (key == kSet && !keys.unknownPlain) keys.unknownPlain = &k;
        }
        return keys;
    }

    // `key` names the value inside `where`; the place is spelt out only for a message.
    static Vec3 readVec3(const Json& j, const std::string& file, const std::string& where, const char* key) {
        if (j.is_number()) {
            float f = 0.f;
            if (!jsonFloat(j, f)) fail(file, where + key, "a number is out of the float range");
            return Vec3(f);
        }
        // The size is tested before the elements, so the indexing cannot go past the end of a
        // shorter list.
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            fail(file, where + key, "expected [x, y, z]");
        float f[3];
        for (std::size_t i = 0; i < 3; ++i)
            if (!jsonFloat(j[i], f[i]))
                fail(file, where + key + "/" + std::to_string(i), "a number is out of the float range");
        return {f[0], f[1], f[2]};
    }

    // Builds one declaration with all its descendants and returns its root, still without a
    // parent. An instance gets its template's body first and then its own keys; a plain object is
    // created by name and takes the same keys.
    GameObject* buildObject(const Json& j, const std::string& file, const std::string& where, Scope& scope, int depth) {
        // checkShape has already applied the same limit by the same count; this is a second bound
        // on the recursion.
        if (depth > 64) fail(file, where, "objects nested too deep (a template that contains itself?)");
        if (!j.is_object()) fail(file, where, "expected an object");
        at(file, where);
        GameObject* o = nullptr;
        const ObjectKeys keys = objectKeys(j);
        if (const Json* tv = keys[kTemplate]) {
            // With a template "set" is allowed, so only keys unknown to both kinds are refused.
            if (keys.unknown) fail(file, where, "unknown key '" + *keys.unknown + "'");
            if (!tv->is_string()) fail(file, where + "/template", "expected a template name");
            const std::string& tname = tv->get_ref<const std::string&>();
            auto it = templateDecls_.find(tname);
            if (it == templateDecls_.end()) fail(file, where + "/template", "unknown template '" + tname + "'");
            // The template's own ids live in a scope of their own.
            Scope& inner = newScope();
            // The body is built afresh from its declaration for each instance, not copied from
            // builtTemplates_. Faults inside it are reported with the template's own file and
            // place.
            o = buildObject(*it->second.json, it->second.file, it->second.where, inner, depth + 1);
            // Runs after the body, so the instance's name, tag, layer and transform replace the
            // template's, while its components and children are added. Its "id" goes into the
            // surrounding scope, where the scene can refer to it.
            applyObjectKeys(*o, keys, file, where, scope, depth);
            // Last, so that paths and component indices also see the components and children that
            // the instance itself has just added.
            if (const Json* set = keys[kSet]) applyOverrides(*o, *set, file, where + "/set", scope, depth);
        } else {
            if (keys.unknownPlain) fail(file, where, "unknown key '" + *keys.unknownPlain + "'");
            const Json* name = keys[kName];
            if (!name || !name->is_string()) fail(file, where, "an object needs a \"name\"");
            o = &world_.createDetached(name->get<std::string>());
            applyObjectKeys(*o, keys, file, where, scope, depth);
        }
        return o;
    }

    void applyObjectKeys(GameObject& o, const ObjectKeys& j, const std::string& file, const std::string& where,
                         Scope& scope, int depth) {
        if (const Json* v = j[kName]) {
            if (!v->is_string()) fail(file, where + "/name", "expected text");
            o.setName(v->get<std::string>());
        }
        if (const Json* v = j[kId]) {
            if (!v->is_string()) fail(file, where + "/id", "expected text");
            const std::string& id = v->get_ref<const std::string&>();
            // Looking in both maps keeps an id unambiguous: a reference gives only the name, not
            // whether it means an object or a component.
            if (scope.objects.count(id) || scope.components.count(id))
                fail(file, where + "/id", "id '" + id + "' is used twice");
            scope.objects[id] = &o;
        }
        if (const Json* v = j[kTag]) {
            if (!v->is_string()) fail(file, where + "/tag", "expected text");
            o.setTag(v->get<std::string>());
        }
        if (const Json* v = j[kLayer]) {
            int layer = -1;
            if (!jsonInt(*v, layer) || layer < 0 || layer > 31)
                fail(file, where + "/layer", "expected a whole number from 0 to 31");
            o.setLayer(layer);
        }
        if (const Json* v = j[kActive]) {
            if (!v->is_boolean()) fail(file, where + "/active", "expected true or false");
            o.setActive(v->get<bool>()); // detached: no hooks run
        }
        // These are local values, relative to whatever parent the object is attached to
        // afterwards.
        if (const Json* v = j[kPosition]) o.transform().setLocalPosition(readVec3(*v, file, where, "/position"));
        if (const Json* v = j[kRotation]) o.transform().setLocalEulerAngles(readVec3(*v, file, where, "/rotation"));
        if (const Json* v = j[kScale]) o.transform().setLocalScale(readVec3(*v, file, where, "/scale"));
        if (const Json* cs = j[kComponents]) {
            if (!cs->is_array()) fail(file, where + "/components", "expected a list of components");
            forEachAt(*cs, where + "/components/",
                      [&](const Json& c, const std::string& at) { buildComponent(o, c, file, at, scope); });
        }
        if (const Json* ch = j[kChildren]) {
            if (!ch->is_array()) fail(file, where + "/children", "expected a list of objects");
            forEachAt(*ch, where + "/children/", [&](const Json& c, const std::string& at) {
                // A child is complete, with its own descendants, before it is attached. It shares
                // the parent's scope, so ids are visible across the whole tree, except inside a
                // template's body.
                buildObject(c, file, at, scope, depth + 1)->transform().setParent(&o.transform(), false);
            });
        }
    }

    void buildComponent(GameObject& o, const Json& j, const std::string& file, const std::string& where, Scope& scope) {
        if (!j.is_object()) fail(file, where, "expected a component");
        at(file, where);
        // Its four keys in one walk.
        const Json* tv = nullptr;
        const Json* idv = nullptr;
        const Json* enabledv = nullptr;
        const Json* fieldsv = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type") tv = &it.value();
            else if (k == "id") idv = &it.value();
            else if (k == "enabled") enabledv = &it.value();
            else if (k == "fields") fieldsv = &it.value();
            else fail(file, where, "unknown key '" + k + "'");
        }
        if (!tv || !tv->is_string()) fail(file, where, "a component needs a \"type\"");
        const std::string& type = tv->get_ref<const std::string&>();
        // The type is looked up before anything is added to the object, and the ClassInfo found is
        // what creates the component.
        const ClassInfo* info = world_.types().find(type);
        if (!info) fail(file, where + "/type", "unknown component '" + type + "'");
        Component& c = world_.addComponentDetached(o, *info);
        // Only the kinds whose operation names are checked once everything is built.
        if (dynamic_cast<Button*>(&c) || dynamic_cast<Animator*>(&c)) built_.push_back({&c, file, where});
        if (const Json* v = idv) {
            if (!v->is_string()) fail(file, where + "/id", "expected text");
            const std::string& id = v->get_ref<const std::string&>();
            if (scope.objects.count(id) || scope.components.count(id))
                fail(file, where + "/id", "id '" + id + "' is used twice");
            scope.components[id] = &c;
        }
        if (const Json* v = enabledv) {
            if (!v->is_boolean()) fail(file, where + "/enabled", "expected true or false");
            c.setEnabled(v->get<bool>()); // detached: no hooks run
        }
        if (const Json* v = fieldsv) applyFields(c, *v, file, where + "/fields", scope);
    }

    // Writes plain values at once and puts off references, since their targets may not be built
    // yet. Also used for overrides, where the component already carries the template's values and
    // only the fields named change.
    void applyFields(Component& c, const Json& fields, const std::string& file, const std::string& where,
                     Scope& scope) {
        if (!fields.is_object()) fail(file, where, "expected an object of field values");
        // One reader for all the fields; the field being read is the one references are deferred for.
        const FieldInfo* current = nullptr;
        ValueReader reader;
        // Gives null for a name that no file of the scene declares. Fields naming the same asset
        // share one object.
        reader.asset = [this](const std::string& name) -> std::shared_ptr<Asset> {
            auto it = assets_.find(name);
            return it == assets_.end() ? nullptr : it->second;
        };
        // Captures `current` by reference and so sees the field being read at the time of the
        // call. The scope goes along because an id is looked up where the reference was written:
        // one from an override sees the scene's ids, not the template's.
        reader.deferRef = [this, &c, &current, &file, &scope](const std::vector<std::size_t>& indices, const Json& v,
                                                              const std::string& place) {
            // Keeps the address of the JSON value, so `v` has to lie in a parsed file; a temporary
            // would be gone by the time resolvePending reads it.
            pending_.push_back({&c, current, indices, &v, &scope, file, place});
        };
        std::string at = where + "/";
        const std::size_t base = at.size();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& name = it.key();
            const Json& value = it.value();
            const FieldInfo* f = c.classInfo().findField(name);
            at.resize(base);
            at += name;
            this->at(file, at);
            if (!f) fail(file, at, c.typeName() + " has no field '" + name + "'");
            if (f->readOnly()) fail(file, at, c.typeName() + "." + name + " cannot be set");
            // Has to be set before readValue runs, or a reference would be recorded for the
            // previous field.
            current = f;
            reader.where = at;
            // The messages below use this place instead of `at`. Without the reset, an error could
            // name a place left over from an earlier field.
            reader.errorWhere = at;
            // Indices left from an earlier list would send a reference of this field to the wrong
            // slot.
            reader.indices.clear();
            if (f->address) {
                std::string err = readValue(f->type, f->address(c), value, reader);
                if (!err.empty()) fail(file, reader.errorWhere, err);
            } else {
                std::string err;
                // A field without an address is filled through a buffer that write hands to the
                // callback. The outcome is carried out in `err` and checked after write returns.
                f->write(c, [&](void* tmp) { err = readValue(f->type, tmp, value, reader); });
                if (!err.empty()) fail(file, reader.errorWhere, err);
            }
        }
    }

    // Changes one instance after its template body is built; the template and its other instances
    // keep their values. Entries apply in order, each to what the earlier ones left, so a later
    // entry can set fields of a component that an earlier one added.
    void applyOverrides(GameObject& root, const Json& set, const std::string& file, const std::string& where,
                        Scope& scope, int depth) {
        if (!set.is_array()) fail(file, where, "expected a list of overrides");
        for (std::size_t i = 0; i < set.size(); ++i) {
            const Json& e = set[i];
            std::string at = where + "/" + std::to_string(i);
            if (!e.is_object()) fail(file, at, "expected an override");
            this->at(file, at);
            checkKeys(e, file, at, {"path", "type", "index", "fields", "remove", "active", "components", "children"});
            GameObject* target = &root;
            if (e.contains("path")) {
                if (!e["path"].is_string()) fail(file, at + "/path", "expected a child path");
                std::string p = e["path"].get<std::string>();
                // A missing or empty path means the root of the instance.
                if (!p.empty()) {
                    Transform* t = root.transform().find(p);
                    if (!t) fail(file, at + "/path", "the template has no child '" + p + "'");
                    target = &t->gameObject();
                }
            }
            if (e.contains("active")) {
                if (!e["active"].is_boolean()) fail(file, at + "/active", "expected true or false");
                target->setActive(e["active"].get<bool>());
            }
            // Extra components and children for a descendant of the template.
            if (e.contains("components")) {
                const Json& cs = e["components"];
                if (!cs.is_array()) fail(file, at + "/components", "expected a list of components");
                // Ids given here enter the scope the instance stands in, not the template's, so
                // the surrounding scene can refer to the added parts.
                for (std::size_t k = 0; k < cs.size(); ++k)
                    buildComponent(*target, cs[k], file, at + "/components/" + std::to_string(k), scope);
            }
            if (e.contains("children")) {
                const Json& ch = e["children"];
                if (!ch.is_array()) fail(file, at + "/children", "expected a list of objects");
                for (std::size_t k = 0; k < ch.size(); ++k) {
                    // The depth is counted from the instance's root, however deep `target` lies,
                    // which is how SceneMeasure::of counts it.
                    GameObject* c = buildObject(ch[k], file, at + "/children/" + std::to_string(k), scope, depth + 1);
                    c->transform().setParent(&target->transform(), false);
                }
            }
            // Everything below concerns one existing component. An entry that only switches,
            // extends or adds children to an object is finished here.
            if (!e.contains("type")) continue;
            if (!e["type"].is_string()) fail(file, at + "/type", "expected a component type");
            std::string type = e["type"].get<std::string>();
            int index = 0;
            if (e.contains("index") && (!jsonInt(e["index"], index) || index < 0))
                fail(file, at + "/index", "expected a whole number, 0 or more");
            Component* found = nullptr;
            int seen = 0;
            // Only components of the named type are counted, since seen++ runs only on a match.
            // With types A, B, A, the type "A" and index 1 give the third. The loop runs on, but
            // `seen` equals `index` just once, so the find is not overwritten.
            for (auto& c : target->components())
                if (c->typeName() == type && seen++ == index) found = c.get();
            if (!found) fail(file, at + "/type", "'" + target->name() + "' has no " + type + " to override");
            if (e.contains("remove")) {
                if (!e["remove"].is_boolean()) fail(file, at + "/remove", "expected true or false");
                // Refused whenever both keys are present, even with "remove": false.
                if (e.contains("fields")) fail(file, at + "/fields", "a removed component takes no fields");
                if (e["remove"].get<bool>()) {
                    removeComponent(*found);
                    continue;
                }
            }
            if (e.contains("fields")) applyFields(*found, e["fields"], file, at + "/fields", scope);
            this->at(file, at);
        }
    }

    /// Takes a template's component off an instance before anything runs; references to it read absent.
    void removeComponent(Component& c) {
        // Pending references held by the component and its entry for the operation checks go
        // first, as both would be used after it has left. Its id stays in its scope, so removed_
        // lets resolveRef recognise the pointer without following it.
        std::erase_if(pending_, [&](const PendingRef& p) { return p.component == &c; });
        std::erase_if(built_, [&](const BuiltComponent& b) { return b.component == &c; });
        removed_.insert(&c);
        world_.removeComponentDetached(c);
    }

    void resolvePending() {
        auto pending = std::move(pending_);
        pending_.clear();
        // Runs in the order of recording. Where a template and an override both set a reference
        // field, the override's was recorded later and is written last, so it wins.
        for (auto& p : pending) {
            void* slot = p.field->address(*p.component);
            const ValueType* type = &p.field->type;
            // Steps from the field to the element: with indices {2}, the slot moves to the third
            // element and the type from the list to its element type.
            for (std::size_t i : p.indices) {
                slot = type->at(slot, i);
                type = type->element.get();
            }
            at(p.file, p.where);
            std::string err = resolveRef(*type, slot, *p.value, *p.scope);
            if (!err.empty()) fail(p.file, p.where, err);
        }
    }

    // ---- operation names ------------------------------------------------------------------------------

    /// Every operation the scene names (button bindings, animation events) exists on its target, so that a
    /// misspelt name is refused here rather than found at the first click.
    void checkOperations() {
        for (const BuiltComponent& b : built_) {
            if (auto* button = dynamic_cast<Button*>(b.component)) checkButton(*button, b);
            else if (auto* animator = dynamic_cast<Animator*>(b.component)) checkAnimator(*animator, b);
        }
    }

    // Operations and targets are paired by position. An empty operation name is refused in any
    // case; the name is looked up only if its binding has a target, so one without a target, or
    // whose target was removed by an override, passes.
    static void checkButton(const Button& button, const BuiltComponent& b) {
        for (std::size_t i = 0; i < button.clickOperations.size(); ++i) {
            const std::string& op = button.clickOperations[i];
            std::string at = b.where + "/fields/clickOperations/" + std::to_string(i);
            if (op.empty()) fail(b.file, at, "binding " + std::to_string(i) + " names no operation");
            Component* target = i < button.clickTargets.size() ? button.clickTargets[i].get() : nullptr;
            if (target && !target->classInfo().findOp(op))
                fail(b.file, at,
                     target->typeName() + " on '" + target->gameObject().name() + "' has no operation '" + op + "'");
        }
    }

    // Gathers the clips of the component's own list and of its controller's states, skipping empty
    // entries. A clip found in both is checked twice, with the same outcome.
    static void checkAnimator(const Animator& animator, const BuiltComponent& b) {
        std::vector<const AnimationClip*> clips;
        for (auto& c : animator.clips)
            if (c) clips.push_back(c.get());
        if (animator.controller)
            for (auto& s : animator.controller->states)
                if (s.clip) clips.push_back(s.clip.get());
        const GameObject& owner = animator.gameObject();
        for (const AnimationClip* clip : clips)
            for (const AnimationEvent& e : clip->events) {
                bool received = false;
                // One component on the animator's own object that knows the operation is enough;
                // children are not searched.
                for (auto& c : owner.components()) received = received || c->classInfo().findOp(e.op);
                if (!received)
                    fail(b.file, b.where,
                         "the event '" + e.op + "' of the clip '" + clip->name + "' has no receiver on '" +
                             owner.name() + "'");
            }
    }

    // Returns an empty string on success, else the message without its place, which resolvePending
    // adds. The value is an id, an object with "template", or one with "ref" and perhaps "path".
    // After the lookup either `obj` or `comp` is set, and the field's kind decides what is stored.
    std::string resolveRef(const ValueType& type, void* slot, const Json& v, Scope& scope) {
        GameObject* obj = nullptr;
        Component* comp = nullptr;
        if (v.is_string()) {
            std::string id = v.get<std::string>();
            if (auto it = scope.objects.find(id); it != scope.objects.end()) obj = it->second;
            else if (auto ic = scope.components.find(id); ic != scope.components.end()) comp = ic->second;
            else return "no object or component has the id '" + id + "'";
            if (comp && removed_.count(comp)) return ""; // removed by an override: the reference stays absent
        } else if (v.contains("template")) {
            std::string name = v["template"].get<std::string>();
            // Refers to the built template itself, kept for copies, not to one of its instances in
            // the scene.
            for (GameObject* t : builtTemplates_)
                if (t->name() == name) obj = t;
            if (!obj) return "unknown template '" + name + "'";
        } else {
            std::string id = v["ref"].get<std::string>();
            if (auto it = scope.objects.find(id); it != scope.objects.end()) obj = it->second;
            else if (auto ic = scope.components.find(id); ic != scope.components.end()) comp = ic->second;
            else return "no object or component has the id '" + id + "'";
            // Must come before the path is followed, because that would ask the removed component
            // for its object.
            if (comp && removed_.count(comp)) return ""; // removed by an override: the reference stays absent
            if (v.contains("path")) {
                std::string path = v["path"].get<std::string>();
                GameObject* base = obj ? obj : &comp->gameObject();
                Transform* t = base->transform().find(path);
                if (!t) return "'" + base->name() + "' has no child '" + path + "'";
                obj = &t->gameObject();
                // The path leads to an object, so the component it started from is dropped; a
                // component field then searches the child that was found.
                comp = nullptr;
            }
        }
        switch (type.kind) {
        case FieldKind::GameObjectRef:
            // An id that names a component serves an object field too, through the object the
            // component sits on.
            if (!obj) obj = &comp->gameObject();
            *static_cast<Ref<GameObject>*>(slot) = Ref<GameObject>(obj);
            return "";
        case FieldKind::TransformRef:
            if (!obj) obj = &comp->gameObject();
            *static_cast<Ref<Transform>*>(slot) = Ref<Transform>(&obj->transform());
            return "";
        case FieldKind::ComponentRef:
            // A component named by its own id has to fit the field itself; its neighbours are not
            // tried.
            if (comp) {
                if (!type.assignComponent(slot, comp)) return "the component is not a " + type.targetType;
                return "";
            }
            // When an object is named, the first of its components that the field accepts is
            // taken. To reach a second one of the same type, the file must refer to its id.
            for (auto& c : obj->components())
                if (type.assignComponent(slot, c.get())) return "";
            return "'" + obj->name() + "' has no " + type.targetType;
        default: return "not a reference field";
        }
    }

    World& world_;
    std::string file_;
    // A deque, so that parsed files stay put while includes are added: template declarations and
    // pending values point into them.
    std::deque<Json> docs_;
    std::deque<Scope> scopes_;
    std::vector<PendingRef> pending_;
    std::set<const Component*> removed_; // never dereferenced: only compared
    std::vector<BuiltComponent> built_;
    std::map<std::string, std::shared_ptr<Asset>> assets_;
    // Ordered by name, so templates are measured and built alphabetically, not in file order.
    std::map<std::string, TemplateDecl> templateDecls_;
    // Normalised paths of the included files already taken up; it is what ends circular includes.
    std::set<std::string> included_;
    std::string hereFile_, hereWhere_;
};

// Builds the scene detached; false with the refusal's message (what was built is still to be discarded).
bool tryBuild(Loader& loader, std::string& msg) {
    try {
        loader.build();
        return true;
    } catch (const LoadError& e) { msg = e.message; } catch (const std::exception& e) {
        // Errors from the JSON or other libraries do not know the place in the scene, so the last
        // one noted by at() is put in front. Exceptions not derived from std::exception pass
        // through.
        msg = loader.here() + ": " + plainWhat(e);
    }
    return false;
}

// A refused build: discards what was built and reports it.
bool refuse(Loader& loader, const std::string& msg, Log& log, std::string* error) {
    // Takes back the roots and templates completed before the fault, so a refusal does not leave
    // them in the world.
    loader.discard();
    log.error("Scene refused: " + msg);
    if (error) *error = msg;
    return false;
}

// Builds the scene detached; on a refusal discards what was built and reports it.
bool buildDetached(Loader& loader, Log& log, std::string* error) {
    std::string msg;
    if (tryBuild(loader, msg)) return true;
    return refuse(loader, msg, log, error);
}

} // namespace

// ---- a build made ahead of its load -----------------------------------------------------------------------

struct SceneLibrary::Prepared {
    // The resolved path, which takePrepared compares with the one being loaded.
    std::string file;
    Loader loader;
    bool built = false;
    std::string message; ///< the refusal, reported when the load takes it
    Prepared(World& world, const std::string& f) : file(f), loader(world, f) {}
};

SceneLibrary::~SceneLibrary() = default; // a prepared build's objects go with the world

void SceneLibrary::prepare(World& world, std::string_view nameOrPath) {
    // At most one build is kept. The old one is discarded before the new one is made, even if both
    // are of the same file.
    dropPrepared();
    auto p = std::make_unique<Prepared>(world, resolve(nameOrPath));
    // Anything but a refusal goes on up, as it would from the load.
    p->built = tryBuild(p->loader, p->message);
    p->loader.releaseFiles(); // now, while there is time, rather than after the load
    // Stored even when refused: the message has to wait for the load, and so do the objects to be
    // discarded.
    prepared_ = std::move(p);
}

void SceneLibrary::dropPrepared() {
    if (!prepared_) return;
    // Needed before the reset, which would free the loader but leave its detached objects in the
    // world.
    prepared_->loader.discard();
    prepared_.reset();
}

std::unique_ptr<SceneLibrary::Prepared> SceneLibrary::takePrepared(const std::string& file) {
    if (prepared_ && prepared_->file != file) dropPrepared();
    // Moving out empties prepared_, so a build is handed over once; a second load of the same
    // scene reads the file again.
    return std::move(prepared_);
}

bool checkSceneFile(World& world, std::string_view path, std::string* error) {
    Loader loader(world, world.sceneLibrary().resolve(path));
    if (!buildDetached(loader, world.log(), error)) return false;
    // Only after success: buildDetached has already discarded what a refused file left behind.
    loader.discard();
    return true;
}

// ---- World::loadScene -----------------------------------------------------------------------------------

bool World::loadScene(std::string_view nameOrPath, std::string* error) {
    std::string file = scenes_->resolve(nameOrPath);
    // A build prepared ahead is taken when it is of this file; otherwise the build is made here.
    std::unique_ptr<SceneLibrary::Prepared> prepared = scenes_->takePrepared(file);
    std::optional<Loader> own;
    if (!prepared) own.emplace(*this, file);
    // Both candidates live until the function returns, so the reference holds for the whole load.
    Loader& loader = prepared ? prepared->loader : *own;
    // A prepared build that was refused is logged and discarded only now. buildDetached does the
    // same itself for one made here.
    bool built = prepared ? prepared->built || refuse(loader, prepared->message, log_, error)
                          : buildDetached(loader, log_, error);
    // Leaving before destroyScene is what keeps the running scene intact when the new file is
    // refused.
    if (!built) return false;
    destroyScene();
    sceneName_ = SceneLibrary::sceneNameOf(nameOrPath);
    if (loader.fixedStep_ > 0) time_.setFixedStep(loader.fixedStep_);
    // Registered before the roots go in, so that code set off by attachRoots can already find the
    // templates.
    for (GameObject* t : loader.builtTemplates_) addTemplate(t);
    // From here on the objects belong to the running scene. The loader must not be asked to
    // discard them, and its destruction does not touch them.
    attachRoots(loader.roots_);
    return true;
}

} // namespace plat
