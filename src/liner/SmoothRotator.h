// The free-roam rig's slow turn about the liner at one of six speed presets, and the time-boost buttons
// the rig's canvas carries.
#pragma once

#include "platform/Component.h"

namespace plat {
class Text;
}

class SmoothRotator : public plat::Component {
public:
    static constexpr const char* kTypeName = "SmoothRotator";

    float maxSpeed = 10.f;    ///< target turning speed, degrees per second
    float acceleration = 2.f; ///< change of the turning speed, degrees per second per second
    float currentSpeed = 0.f; ///< degrees per second
    int Setting = 0;          ///< current speed preset, 1 to 6
    plat::Ref<plat::GameObject> NoMove;
    plat::Ref<plat::GameObject> SlowLeft;
    plat::Ref<plat::GameObject> FastLeft;
    plat::Ref<plat::GameObject> SlowRight;
    plat::Ref<plat::GameObject> FastRight;
    bool TIMES2 = false;         ///< the time boost is off (normal speed, label "X1")
    plat::Ref<plat::Text> Xtime; ///< the time-boost label, looked up at each press

    NV_FIELDS(maxSpeed, acceleration, currentSpeed, Setting, NoMove, SlowLeft, FastLeft, SlowRight, FastRight, TIMES2,
              Xtime)
    NV_OPS(DirectionChange, TimeBoost, TimeBoostTESTER, BacktoNormaltime)

    /// Steps to the next speed preset (after 6 comes 1).
    void DirectionChange();
    /// Toggles the game time scale between 1 and 1.6.
    void TimeBoost();
    /// Test control: time scale 2 or 5, back to 1 after 60 game seconds.
    void TimeBoostTESTER();
    /// Time scale 1 and the test label "X1".
    void BacktoNormaltime();

protected:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    void showIcons(bool noMove, bool slowLeft, bool fastLeft, bool slowRight, bool fastRight);
    void setLabel(const char* objectName, const char* label);
};
