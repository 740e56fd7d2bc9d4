// A spinner for debris, fans and wreckage, with modes that may be combined: steady turns about the local
// axes, a random tumble, a start tilt, a crash spin about the vertical, and an air-conditioner fan that runs
// for a while when switched on.
#pragma once

#include "platform/Component.h"

class RandomRotate : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomRotate";

    bool Direction1 = false;       ///< turn about local down at `ts`
    bool Direction2 = false;       ///< turn about local forward at `ts`
    bool Direction3 = false;       ///< turn about local right at `ts`
    bool DirectionRandom = false;  ///< tumble about a drifting diagonal axis
    bool DirectionRandom2 = false; ///< one random tilt before the first frame
    bool ChopperCrash = false;     ///< spin about the vertical, ever faster
    float ts = 0.f;                ///< degrees per second
    bool RandomChange = false;     ///< not read
    bool RandomDirSpe = false;     ///< draw `ts` between `ra` and `ra1` at start
    float ra = 0.f;                ///< random bound and running value of the random modes
    float ra1 = 0.f;               ///< second random bound
    bool TurnStop = false;         ///< set by the first collision; lifts a stopped `ts` back up
    bool SwithOn = false;          ///< the fan runs while set
    bool AirCon = false;           ///< this spinner is an air-conditioner fan
    plat::Ref<plat::Transform> T;  ///< its own transform

    NV_FIELDS(Direction1, Direction2, Direction3, DirectionRandom, DirectionRandom2, ChopperCrash, ts, RandomChange,
              RandomDirSpe, ra, ra1, TurnStop, SwithOn, AirCon, T)
    NV_OPS(StartAircon, TurnOff)

    /// Runs the air-conditioner fan for 20 s.
    void StartAircon();
    void TurnOff();

protected:
    void onStart() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const plat::Contact&) override { TurnStop = true; }

private:
    void turn(plat::Vec3 axis, float degrees);
    void randomTumble(float dt);
    void crashSpin(float dt);

    plat::Vec3 randomDirection{0.f};
};
