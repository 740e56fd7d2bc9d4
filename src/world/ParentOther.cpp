// Re-parenting of two points.
#include "world/ParentOther.h"

#include "platform/GameObject.h"

void ParentOther::onStart() {
    adopt(Point1);
    adopt(Point2);
    callLater(&ParentOther::DestroyTime, 20.0);
}

void ParentOther::adopt(const plat::Ref<plat::Transform>& point) {
    plat::Transform* p = point.get();
    // An absent point, or one that would make its new parent its own child, stays where it is.
    if (!p || p == &transform() || transform().isChildOf(*p)) return;
    p->setParent(&transform(), true);
}

void ParentOther::DestroyTime() { destroy(Object2.get()); }
