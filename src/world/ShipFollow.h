// A small vessel wandering the sea: it starts at one of four spots, steams ahead and every 15 to 32 s
// re-aims at its waypoint, which jumps to another spot whenever the vessel has come near it.
#pragma once

#include "platform/Component.h"

class ShipFollow : public plat::Component {
public:
    static constexpr const char* kTypeName = "ShipFollow";

    float mySpeed = 0.f;                               ///< forward speed, units per second (raised once at start)
    float RandomAddspeed = 0.f;                        ///< the most the speed is raised at start, units per second
    float FollowOfset = 0.f;                           ///< half-width of the random aim offset, units
    float AlitOfset = 0.f;                             ///< not read
    plat::Ref<plat::GameObject> Target;                ///< the waypoint it steers for
    plat::Ref<plat::Transform> myTarget;               ///< not read
    plat::Ref<plat::Transform> TR;                     ///< its own transform
    float TU = 2.f;                                    ///< game seconds to the next re-aim
    plat::Vec3 LOOKoffset{0.f};                        ///< the aim point
    plat::Quat rot2{0.f, 0.f, 0.f, 0.f};               ///< the rotation it turns toward (unset: all zero)
    plat::Vec3 direction{0.f};                         ///< aim point minus own position at the last aim
    plat::Vec3 V1{0.f}, V2{0.f}, V3{0.f}, V4{0.f};     ///< the spots the waypoint jumps to
    plat::Vec3 SP1{0.f}, SP2{0.f}, SP3{0.f}, SP4{0.f}; ///< the possible start positions

    NV_FIELDS(mySpeed, RandomAddspeed, FollowOfset, AlitOfset, Target, myTarget, TR, TU, LOOKoffset, rot2, direction,
              V1, V2, V3, V4, SP1, SP2, SP3, SP4)

    /// Closer than this to the waypoint at a re-aim, the waypoint jumps on, units.
    static constexpr float kArrived = 6.f;

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void reaim();
};
