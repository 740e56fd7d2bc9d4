// The scene dump.
#include "platform/Dump.h"

#include "platform/World.h"
#include "platform/detail/SceneValues.h"

#include <fstream>

namespace plat {

// Builds the scene's picture as one Json tree and returns it as text indented by one space.
// Position and rotation are the world-space values of the Transform, so a child's numbers already
// include its parents. writeDump puts the same text into a file.
std::string dumpScene(World& world) {
    Json objects = Json::array();
    for (GameObject* o : world.sceneObjects()) {
        Vec3 p = o->transform().position();
        Vec3 r = o->transform().eulerAngles();
        Json comps = Json::array();
        for (auto& c : o->components()) {
            Json fields = Json::object();
            for (const FieldInfo& f : c->classInfo().fields) {
                // A field with an address is read in place. One with only a read function hands
                // its value to the callback, so the pointer is turned into Json before that call
                // ends. A field with neither is left out.
                if (f.address) fields[f.name] = writeValue(f.type, f.address(*c));
                else if (f.read) f.read(*c, [&](const void* v) { fields[f.name] = writeValue(f.type, v); });
            }
            comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
        }
        objects.push_back({{"path", o->path()},
                           {"name", o->name()},
                           {"tag", o->tag()},
                           {"active", o->activeSelf()},
                           {"activeInHierarchy", o->activeInHierarchy()},
                           {"layer", o->layer()},
                           {"position", {p.x, p.y, p.z}},
                           {"rotation", {r.x, r.y, r.z}},
                           {"components", std::move(comps)}});
    }
    Json doc = {{"scene", world.activeSceneName()},
                {"time", world.time().frameTime()},
                {"timeScale", world.time().timeScale()},
                {"objects", std::move(objects)}};
    return doc.dump(1);
}

bool writeDump(World& world, const std::string& path) {
    // Truncation drops an earlier dump. The open is tested before the scene is walked.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << dumpScene(world) << '\n';
    // The last of the text reaches the disk only at the close, so a full disk shows there.
    out.close();
    return !out.fail();
}

} // namespace plat
