// A self-driven animal: it swims forward at its own speed and every few seconds re-aims at a point near the
// nearest object of its follow tag, turning toward it very slowly.
#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

class FollowMotion2 : public plat::Component {
public:
    static constexpr const char* kTypeName = "FollowMotion2";

    float mySpeed = 0.f;                             ///< forward speed, units per second (raised once at start)
    float RandomAddspeed = 0.f;                      ///< the most the speed is raised at start, units per second
    float FollowOfset = 0.f;                         ///< half-width of the random horizontal aim offset, units
    float AlitOfset = 0.f;                           ///< bound of the random height offset, units
    std::vector<plat::Ref<plat::GameObject>> Target; ///< the objects of FollowTag found at the last aim
    plat::Ref<plat::Transform> myTarget;             ///< the nearest target at the last aim
    plat::Ref<plat::Transform> TR;                   ///< its own transform
    float TU = 2.f;                                  ///< game seconds to the next re-aim
    std::string FollowTag;                           ///< the tag of the objects to follow
    plat::Vec3 LOOKoffset{0.f};                      ///< the aim point
    plat::Quat rot2{0.f, 0.f, 0.f, 0.f};             ///< the rotation it turns toward (unset: all zero)
    plat::Vec3 direction{0.f};                       ///< aim point minus own position at the last aim

    NV_FIELDS(mySpeed, RandomAddspeed, FollowOfset, AlitOfset, Target, myTarget, TR, TU, FollowTag, LOOKoffset, rot2,
              direction)

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    std::vector<plat::GameObject*> findTargets();
    void reaim();
};
