// Snaps its object onto the nearest object with the target tag when created, and can tag that object as a
// door for the walkers.
#pragma once

#include "platform/Component.h"

#include <string>

class FindDoor : public plat::Component {
public:
    static constexpr const char* kTypeName = "FindDoor";

    std::string targetTag = "Doors";

    NV_FIELDS(targetTag)
    NV_OPS(SwitchTags)

    /// Gives the object found at creation the tag "Doors".
    void SwitchTags();
    plat::Transform* FindClosestTarget() const;
    plat::Transform* closestDoor() const { return closestDoor_.get(); }

protected:
    void onCreate() override;

private:
    plat::Ref<plat::Transform> closestDoor_;
};
