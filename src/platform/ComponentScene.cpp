// The world calls game code makes through its components: finds, copies, destruction, scene loads.
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>
#include <cassert>

namespace plat {

// Passes a component's scene requests on to its world: lookups, copies, destruction and scene
// loads. The typed finds in the header hand an object list and a type test to componentsWhere,
// then cast what it returns. Delayed calls made by member pointer go through opName, which turns
// the pointer into the name registered for the class.
GameObject* Component::find(std::string_view name) const { return world().find(name); }
GameObject* Component::findWithTag(std::string_view tag) const { return world().findWithTag(tag); }
std::vector<GameObject*> Component::findAllWithTag(std::string_view tag) const { return world().findAllWithTag(tag); }
const std::vector<GameObject*>& Component::sceneObjects() const { return world().sceneObjects(); }

std::vector<Component*> Component::componentsWhere(const std::vector<GameObject*>& objects, TypeTest test,
                                                   bool includeInactive, bool firstOnly) {
    std::vector<Component*> out;
    for (GameObject* o : objects) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            // A component marked destroyed is skipped even while its object still lists it.
            if (c->destroyed_ || !test(*c)) continue;
            out.push_back(c.get());
            // One match is enough for a single find, so the rest of the scene is not walked.
            if (firstOnly) return out;
        }
    }
    return out;
}

GameObject* Component::instantiate(const GameObject& original) const { return world().instantiate(original); }
GameObject* Component::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) const {
    return world().instantiate(original, position, rotation, parent);
}
GameObject* Component::instantiate(const GameObject& original, Transform* parent, bool keepWorldPose) const {
    return world().instantiate(original, parent, keepWorldPose);
}
void Component::destroy(GameObject* object, double delay) const { world().destroy(object, delay); }
void Component::destroy(Component* component, double delay) const { world().destroy(component, delay); }
GameObject* Component::createHiddenObject(std::string name) const { return &world().createDetached(std::move(name)); }
// An inactive object at the top level passes the parent and activity tests, so the search through
// the roots is what keeps it from being freed here.
void Component::releaseHiddenObject(GameObject* object) const {
    // Objects in the scene or held as templates go through destroy(); only loose ones are freed here.
    if (object && !object->isTemplate() && !object->parent() && !object->activeInHierarchy() &&
        std::find(world().roots().begin(), world().roots().end(), object) == world().roots().end())
        world().discardDetached(object);
}
void Component::loadScene(std::string name) const { world().requestLoad(std::move(name)); }
const std::string& Component::activeSceneName() const { return world().activeSceneName(); }

std::string_view Component::opName(const MemberKey& key) const {
    for (const auto& [name, op] : info_->ops)
        if (op.key == key) return name;
    // With asserts compiled out, the error is logged and the caller goes on with an empty name.
    assert(false && "the member function is not registered: add it to the class's NV_OPS");
    world().log().error("A delayed call names an operation " + info_->name + " does not register");
    return {};
}

} // namespace plat
