// Gate flags.
#include "gameflow/FlagColor.h"

#include "platform/Handles.h"
#include "platform/MeshRenderer.h"

// Gives both gate flags the green material, passing over a flag whose reference is empty.
void FlagColor::FLAGcolorchange() {
    for (const auto* r : {&flagMeshRenderer1, &flagMeshRenderer2})
        if (plat::MeshRenderer* m = r->get()) m->setSharedMaterials({flagMaterialGreen});
}
