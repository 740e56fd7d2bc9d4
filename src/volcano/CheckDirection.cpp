// Turns away from the blast point.
#include "volcano/CheckDirection.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace plat;

namespace volcano {

void turnAway(Transform& t, const Transform& target, Vec3 up) {
    // The vector runs from the target to the object, so the forward axis ends up pointing outward:
    // at (3,0,0) with the target at the origin it is (3,0,0).
    Vec3 look = t.position() - target.position();
    if (magnitude(look) > 1e-5f) t.setRotation(lookRotation(look, up));
}

// Without a parent the axis argument is ignored, so kForward and kRight give the same up axis.
Vec3 parentAxis(const Transform& t, Vec3 axis) {
    const Transform* p = t.parent();
    return p ? p->transformDirection(axis) : kUp;
}

} // namespace volcano

namespace {

Transform* blastPoint(const Component& c) {
    GameObject* o = c.find("FINALblastPoint");
    if (!o)
        c.log().warning(c.typeName() + " on " + c.gameObject().name() + ": no FINALblastPoint; it keeps its rotation");
    return o ? &o->transform() : nullptr;
}

} // namespace

void CheckDirection::onCreate() {
    // A target set beforehand is kept; the other two components look theirs up regardless.
    if (!target) target = blastPoint(*this);
    if (Transform* to = target.get()) volcano::turnAway(transform(), *to, volcano::parentAxis(transform(), kForward));
}

void CheckDirectionSplat::onStart() {
    target = blastPoint(*this);
    rollAway(kForward);
    callLater(&CheckDirectionSplat::Angle2, 4.0);
}

void CheckDirectionSplat::rollAway(Vec3 parentUpAxis) {
    Transform* to = target.get();
    if (!to) return;
    volcano::turnAway(transform(), *to, volcano::parentAxis(transform(), parentUpAxis));
    // The angles must be read after the turn: its z is kept while x and y go back to zero.
    transform().setEulerAngles({0.f, 0.f, transform().eulerAngles().z});
}

void CheckDirectionSplat::Angle2() {
    // The next step is booked before the turn, so the chain runs on even without a target. The
    // turns come at about 0, 4, 8 and 12 s, and Angle4 books no more.
    callLater(&CheckDirectionSplat::Angle3, 4.0);
    rollAway(kRight);
}

void CheckDirectionSplat::Angle3() {
    callLater(&CheckDirectionSplat::Angle4, 4.0);
    rollAway(kRight);
}

void CheckDirectionSplat::Angle4() { rollAway(kForward); }

void CheckDirectionW::onStart() {
    target = blastPoint(*this);
    Transform* to = target.get();
    if (!to) return;
    volcano::turnAway(transform(), *to, volcano::parentAxis(transform(), kForward));
    Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, 0.f});
}
