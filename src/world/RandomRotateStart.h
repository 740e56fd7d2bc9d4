// Sets an object's start rotation when it is created: a random yaw, or fixed angles from the scene.
#pragma once

#include "platform/Component.h"

class RandomRotateStart : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomRotateStart";

    plat::Vec3 move{0.f};     ///< the Euler angles applied, degrees
    bool SetStartRot = false; ///< use `Xrot`, `Yrot`, `Zrot` instead of a random yaw
    float Xrot = 0.f, Yrot = 0.f, Zrot = 0.f;

    NV_FIELDS(move, SetStartRot, Xrot, Yrot, Zrot)

protected:
    void onCreate() override;
};
