// The mesh-and-bone transfer from a walker to its ragdoll.
#include "people/RagdollTransfer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SkinnedMeshRenderer.h"

#include <vector>

using namespace plat;

namespace {

/// Every transform of the hierarchy, each object before its children, inactive ones included.
void collect(GameObject& o, std::vector<Transform*>& out) {
    // Gives the target's renderer the mesh and materials of the source, then rebuilds its bone
    // list from the target's own hierarchy. The hierarchy is flattened once, parents first, and
    // searched by name for each bone. Where names repeat, the first one in that order wins.
    out.push_back(&o.transform());
    for (GameObject* c : o.children()) collect(*c, out);
}

Transform* named(const std::vector<Transform*>& all, const std::string& name) {
    for (Transform* t : all)
        if (t->gameObject().name() == name) return t;
    return nullptr;
}

} // namespace

bool transferRagdollLook(const GameObject& source, GameObject& target, Log& log) {
    auto* from = source.getComponentInChildren<SkinnedMeshRenderer>();
    auto* to = target.getComponentInChildren<SkinnedMeshRenderer>();
    // Checked before anything is written, so a refusal leaves the target as it was.
    if (!from || !to) {
        log.warning("Ragdoll transfer skipped: no skinned mesh on " + (from ? target.name() : source.name()));
        return false;
    }
    to->sharedMesh = from->sharedMesh;
    to->setSharedMaterials(from->materials);
    std::vector<Transform*> all;
    collect(target, all);
    // Same length and order as the source, because skin weights refer to bones by index. A bone
    // without a namesake leaves an empty entry instead of shifting the later ones.
    std::vector<Ref<Transform>> bones(from->bones.size());
    for (std::size_t i = 0; i < from->bones.size(); ++i)
        if (Transform* bone = from->bones[i].get()) bones[i] = named(all, bone->gameObject().name());
    to->bones = std::move(bones);
    if (Transform* root = from->rootBone.get())
        if (Transform* match = named(all, root->gameObject().name())) to->rootBone = match;
    return true;
}
