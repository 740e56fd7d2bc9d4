// Hidden mesh.
#include "world/HideMesh.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

// Disables the mesh renderer at start; an object without one is left alone.
void HideMesh::onStart() {
    if (auto* r = gameObject().getComponent<plat::MeshRenderer>()) r->setEnabled(false);
}
