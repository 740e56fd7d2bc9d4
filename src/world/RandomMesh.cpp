// A random mesh for a prop, and its random absence.
#include "world/RandomMesh.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/SkinnedMeshRenderer.h"

using namespace plat;

void RandomMesh::onStart() {
    pickMesh();
    // Drawn from 1, 2 and 3: the prop stays visible only on a 2.
    if (RandomDel && random().range(1, 4) != 2)
        if (auto* r = gameObject().getComponent<Renderable>()) r->setEnabled(false);
}

void RandomMesh::pickMesh() {
    if (RandomMeshSelect.empty()) {
        log().error("RandomMesh: no meshes to choose from on \"" + gameObject().name() + "\"; mesh kept");
        return;
    }
    auto mesh =
        RandomMeshSelect[static_cast<std::size_t>(random().range(0, static_cast<int>(RandomMeshSelect.size())))];
    if (SkinMesh) {
        if (auto* skin = gameObject().getComponent<SkinnedMeshRenderer>()) skin->sharedMesh = mesh;
        return;
    }
    // A mesh filter names the mesh when there is one; otherwise the renderer holds it itself.
    if (auto* filter = gameObject().getComponent<MeshFilter>()) filter->mesh = mesh;
    else if (auto* renderer = gameObject().getComponent<MeshRenderer>()) renderer->mesh = mesh;
}
