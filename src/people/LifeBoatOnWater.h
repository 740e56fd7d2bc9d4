// A boat (or swimmer) on the water. A stand-in until boats on the water are built: the scene values it takes.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Mesh;
} // namespace plat

class LifeBoatOnWater : public plat::Component {
public:
    static constexpr const char* kTypeName = "LifeBoatOnWater";

    float maxSpeed = 0.3f;
    float accelerationTime = 4.f; ///< game seconds
    float turnSpeed = 2.f;
    bool startSpeedBoost = false;
    float boostMultiplier = 2.f;
    float boostSlowdownTime = 6.f; ///< game seconds
    plat::Vec3 modelForwardAxis{1.f, 0.f, 0.f};
    bool reverseForward = false;
    float offsetRadius = 1.5f;
    float offsetChangeTime = 2.f; ///< game seconds
    float offsetSmooth = 1.5f;
    std::string GOTOTAG;
    float speedMultiplier = 0.01f;
    bool HalfSpeed = false;
    std::vector<plat::Ref<plat::GameObject>> Passengers;
    std::vector<std::shared_ptr<plat::Mesh>> skinMeshes;
    bool Swimmer = false;
    bool lockToWaterHeight = false;
    float waterHeight = -0.0525f; ///< world height the object eases to
    float heightLerpSpeed = 2.f;

    NV_FIELDS(maxSpeed, accelerationTime, turnSpeed, startSpeedBoost, boostMultiplier, boostSlowdownTime,
              modelForwardAxis, reverseForward, offsetRadius, offsetChangeTime, offsetSmooth, GOTOTAG, speedMultiplier,
              HalfSpeed, Passengers, skinMeshes, Swimmer, lockToWaterHeight, waterHeight, heightLerpSpeed)
};
