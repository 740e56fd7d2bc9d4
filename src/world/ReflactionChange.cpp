/*
 * Finds the reflection object once at start and hides this marker's own renderer, then waits for a
 * trigger contact. The first contact uses up the single chance, and only one tagged OceanSurface
 * gives the reflection its new mesh.
 */
#include "world/ReflactionChange.h"

#include "gameflow/SceneNames.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"

using namespace plat;

void ReflactionChange::onStart() {
    Once = true;
    Reflaction = find(names::kHullReflectionControl);
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->setEnabled(false); // the marker is invisible
}

void ReflactionChange::onTriggerEnter(const Contact& contact) {
    if (!Once) return;
    Once = false; // whatever the first contact is
    if (contact.tag != "OceanSurface") return;
    log().info("CHANGE REFLECTION MESH");
    GameObject* reflection = Reflaction.get();
    if (!reflection) return;
    // The renderer's own mesh is set only when there is no MeshFilter.
    if (auto* filter = reflection->getComponent<MeshFilter>()) filter->mesh = NewReflection;
    else if (auto* r = reflection->getComponent<MeshRenderer>()) r->mesh = NewReflection;
}
