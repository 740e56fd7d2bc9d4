// Drawing a body mesh.
#include "people/RandomSkin.h"

#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Random.h"
#include "platform/SkinnedMeshRenderer.h"

using namespace plat;

// Settles once which set applies, finds the renderer, then draws a mesh. A later ApplyRandomSkin
// draws again from the same set without repeating the female chance.
void RandomSkin::onStart() {
    if (FemaleEnabled && random().range(1, 4) != 2) FemaleEnabled = false; // stays with chance 1 in 3
    if (!skinMeshesFM.empty() && FemaleEnabled) skinMeshes = skinMeshesFM;
    targetRenderer = gameObject().getComponent<SkinnedMeshRenderer>();
    ApplyRandomSkin();
}

void RandomSkin::ApplyRandomSkin() {
    SkinnedMeshRenderer* renderer = targetRenderer.get();
    if (!renderer) return;
    const Meshes& set = FemaleEnabled ? skinMeshesFM : skinMeshes;
    // With nothing to draw from, the renderer keeps its mesh.
    if (set.empty()) return;
    renderer->sharedMesh = set[static_cast<std::size_t>(random().range(0, static_cast<int>(set.size())))];
}
