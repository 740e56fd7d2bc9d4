// Platform-internal: the scene flags of objects, which the world and the transforms keep up to date.
#pragma once

namespace plat {

class GameObject;

/// Marks an object and its descendants as part of the scene or a template.
void setSceneFlags(GameObject& o, bool inScene, bool isTemplate);
/// Works out again whether an object and its descendants are active in the hierarchy, after its own flags or
/// its parent changed.
void refreshActiveInHierarchy(GameObject& o);

} // namespace plat
