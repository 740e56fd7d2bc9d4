// Small turns that orient a splat or decal away from the blast point: CheckDirection when it is created,
// CheckDirectionSplat before its first frame and again every 4 s (keeping only its roll), CheckDirectionW
// before its first frame (dropping its roll).
#pragma once

#include "platform/Component.h"

namespace volcano {
/// Turns `t` to look away from `target` with `up` as its up axis; a zero direction keeps the rotation.
void turnAway(plat::Transform& t, const plat::Transform& target, plat::Vec3 up);
/// The parent's axis given by `axis` in the parent's frame, or world up without a parent.
plat::Vec3 parentAxis(const plat::Transform& t, plat::Vec3 axis);
} // namespace volcano

class CheckDirection : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckDirection";
    /// The point to turn away from; unset: "FINALblastPoint".
    plat::Ref<plat::Transform> target;
    NV_FIELDS(target)

protected:
    void onCreate() override;
};

class CheckDirectionSplat : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckDirectionSplat";
    /// The point to turn away from: always "FINALblastPoint".
    plat::Ref<plat::Transform> target;
    NV_FIELDS(target)
    NV_OPS(Angle2, Angle3, Angle4)

    void Angle2();
    void Angle3();
    void Angle4();

protected:
    void onStart() override;

private:
    /// The turn with the parent's axis as up, then only the roll kept.
    void rollAway(plat::Vec3 parentUpAxis);
};

class CheckDirectionW : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckDirectionW";
    /// The point to turn away from: "FINALblastPoint".
    plat::Ref<plat::Transform> target;
    NV_FIELDS(target)

protected:
    void onStart() override;
};
