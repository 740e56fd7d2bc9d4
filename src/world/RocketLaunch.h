// A rocket or star shell in flight: it travels a set distance along a direction, at a steady pace for the
// first half of its flight and easing out over the second, wiggling sideways as it goes, then rests.
#pragma once

#include "platform/Component.h"

class RocketLaunch : public plat::Component {
public:
    static constexpr const char* kTypeName = "RocketLaunch";

    float duration = 5.f;                        ///< game seconds of flight
    float startSpeed = 10.f;                     ///< not read
    plat::Vec3 directionOffset{0.2f, 1.f, 0.1f}; ///< flight direction (made unit length at start)
    float distance = 10.f;                       ///< length of the flight, units
    float wiggleAmount = 0.2f;                   ///< sideways wiggle, units
    float wiggleSpeed = 3.f;                     ///< wiggle rate, radians per game second

    NV_FIELDS(duration, startSpeed, directionOffset, distance, wiggleAmount, wiggleSpeed)

    /// Progress along the flight for a flown fraction u in [0, 1].
    static float progress(float u);
    bool isMoving() const { return isMoving_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    plat::Vec3 startPos{0.f};
    float timer = 0.f;
    bool isMoving_ = true;
};
