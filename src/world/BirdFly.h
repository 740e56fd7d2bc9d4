// A bird's heading: it turns slowly toward a point near the nearest "FLY" object and is re-aimed by the
// ambient manager, which also flies it forward.
#pragma once

#include "platform/Component.h"

#include <string>
#include <vector>

class BirdFly : public plat::Component {
public:
    static constexpr const char* kTypeName = "BirdFly";

    float mySpeed = 0.f;                             ///< not read
    float FlowOfset = 0.f;                           ///< half-width of the random horizontal aim offset, units
    std::vector<plat::Ref<plat::GameObject>> Target; ///< the "FLY" objects found at the last aim
    plat::Ref<plat::Transform> myTarget;             ///< the nearest "FLY" object at the first aim
    plat::Ref<plat::Transform> TR;                   ///< its own transform
    float TU = 2.f;                                  ///< not read
    std::string CrashZone = "FLY";                   ///< not read
    plat::Vec3 LOOKoffset{0.f};                      ///< the aim point
    plat::Quat rot2{0.f, 0.f, 0.f, 0.f};             ///< the rotation it turns toward (unset: all zero)
    plat::Vec3 direction{0.f};                       ///< aim point minus own position at the last aim
    plat::Ref<plat::GameObject> closest;             ///< the nearest "FLY" object at the last aim

    NV_FIELDS(mySpeed, FlowOfset, Target, myTarget, TR, TU, CrashZone, LOOKoffset, rot2, direction, closest)
    NV_OPS(CheckBirdLP)

    /// Aims again at a point near the nearest "FLY" object, with fresh random offsets.
    void CheckBirdLP();

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void aim(bool withOffsets);
};
