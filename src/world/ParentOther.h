// Gathers two scene points under its own object before its first frame and removes a third object 20 s
// later.
#pragma once

#include "platform/Component.h"

class ParentOther : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParentOther";

    plat::Ref<plat::Transform> Point1;   ///< taken as a child
    plat::Ref<plat::Transform> Point2;   ///< taken as a child
    plat::Ref<plat::GameObject> Object2; ///< removed after 20 s

    NV_FIELDS(Point1, Point2, Object2)
    NV_OPS(DestroyTime)

    /// Removes `Object2`.
    void DestroyTime();

protected:
    void onStart() override;

private:
    void adopt(const plat::Ref<plat::Transform>& point);
};
