// A marker component on a seated figure's hips in a boat; it carries its settings and does nothing.
#pragma once

#include "platform/Component.h"

class HipUprightFollowParent : public plat::Component {
public:
    static constexpr const char* kTypeName = "HipUprightFollowParent";

    plat::Ref<plat::Transform> boat; ///< the boat the figure sits in
    bool smooth = true;
    float rotationSpeed = 8.f;

    NV_FIELDS(boat, smooth, rotationSpeed)

private:
    float lookYawOffset_ = 0.f;
};
