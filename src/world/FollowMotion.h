// A sea creature's heading: it turns slowly toward a point near the nearest object of its follow tag and is
// re-aimed by the ambient manager, which also swims it forward.
#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

class FollowMotion : public plat::Component {
public:
    static constexpr const char* kTypeName = "FollowMotion";

    float mySpeed = 0.f;                             ///< raised once by up to RandomAddspeed; not used here
    float RandomAddspeed = 0.f;                      ///< the most the speed is raised at start, units per second
    float FollowOfset = 0.f;                         ///< half-width of the random horizontal aim offset, units
    float AlitOfset = 0.f;                           ///< bound of the random height offset, units
    std::vector<plat::Ref<plat::GameObject>> Target; ///< the objects of FollowTag found at the last aim
    plat::Ref<plat::Transform> myTarget;             ///< the nearest target at the last aim
    plat::Ref<plat::Transform> TR;                   ///< its own transform
    float TU = 2.f;                                  ///< not read
    std::string FollowTag;                           ///< the tag of the objects to follow
    plat::Vec3 LOOKoffset{0.f};                      ///< the aim point
    plat::Quat rot2{0.f, 0.f, 0.f, 0.f};             ///< the rotation it turns toward (unset: all zero)
    plat::Vec3 direction{0.f};                       ///< aim point minus own position at the last aim

    NV_FIELDS(mySpeed, RandomAddspeed, FollowOfset, AlitOfset, Target, myTarget, TR, TU, FollowTag, LOOKoffset, rot2,
              direction)
    NV_OPS(CheckFMLP)

    /// Aims again at a point near the nearest target, with fresh random offsets.
    void CheckFMLP();

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void aim(bool withOffsets);
};
