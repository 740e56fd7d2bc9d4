// Start rotation when created.
#include "world/RandomRotateStart.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

void RandomRotateStart::onCreate() {
    // The integer draw leaves out its upper bound, so the random yaw is a whole 0 to 359 degrees.
    move =
        SetStartRot ? plat::Vec3(Xrot, Yrot, Zrot) : plat::Vec3(0.f, static_cast<float>(random().range(0, 360)), 0.f);
    transform().setEulerAngles(move);
}
