// Spinner modes, each physics step in a fixed order.
#include "world/RandomRotate.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <cmath>

using namespace plat;

void RandomRotate::onStart() {
    T = Ref<Transform>(&transform());
    if (RandomDirSpe) ts = random().range(ra, ra1);
    ra1 = static_cast<float>(random().range(-4, 4));
    randomDirection = Vec3(static_cast<float>(random().range(-360, 360)), static_cast<float>(random().range(-360, 360)),
                           static_cast<float>(random().range(-360, 360)));
    ra += random().range(0.01f, 1.f);
    if (DirectionRandom2) {
        ts = random().range(ra, ra1);
        turn(randomDirection, random().range(2.f, ts) * time().deltaTime());
    }
}

void RandomRotate::onPhysicsStep() {
    const float dt = time().deltaTime();
    if (Direction1) turn(-kUp, ts * dt);
    if (Direction2) turn(kForward, ts * dt);
    if (Direction3) turn(kRight, ts * dt);
    if (DirectionRandom) randomTumble(dt);
    if (SwithOn && AirCon) turn(kForward, ts * dt);
    if (ChopperCrash) crashSpin(dt);
    if (TurnStop && ts <= 0.f) ts += 1.f;
}

void RandomRotate::randomTumble(float dt) {
    ra -= 1.1f;
    ra1 = -1.1f;
    randomDirection = Vec3(ra);
    turn(randomDirection, random().range(2.f, ts) * dt);
}

void RandomRotate::crashSpin(float dt) {
    ra *= 2.f;
    // Only the sign of the doubling value picks the axis; the value itself soon runs out of range, so the
    // axis is the unit vertical (a zero value spins nowhere).
    if (ra == 0.f || std::isnan(ra)) return;
    randomDirection = Vec3(0.f, ra > 0.f ? 1.f : -1.f, 0.f);
    turn(randomDirection, random().range(2.f, ts) * dt);
}

void RandomRotate::turn(Vec3 axis, float degrees) {
    const float len = magnitude(axis);
    if (!(len > 0.f) || !std::isfinite(len)) return; // a zero or runaway axis turns nothing
    transform().rotate(axis / len, degrees, Space::Self);
}

void RandomRotate::StartAircon() {
    SwithOn = true;
    callLater(&RandomRotate::TurnOff, 20.0);
}

void RandomRotate::TurnOff() { SwithOn = false; }
