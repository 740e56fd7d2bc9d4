// The free-roam rig's turn and the time boost.
#include "liner/SmoothRotator.h"

#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Time.h"

#include <array>

using namespace plat;

namespace {

// Turns the rig about its own up axis and lets buttons change the turn and the game's time scale.
// DirectionChange steps Setting through the preset table, which gives a new maxSpeed and an icon;
// the physics step then eases currentSpeed toward that target. The two time buttons share the
// TIMES2 flag and write the same time scale, so the last press wins.
constexpr float kBoostScale = 1.6f;
constexpr float kTestScaleOn = 2.f;
constexpr float kTestScaleOff = 5.f;
constexpr double kTestSeconds = 60.0;

/// The speed presets 1 to 6: target speed in degrees per second, and the icon shown (index into the five).
struct Preset {
    float speed;
    int icon; // 0 NoMove, 1 SlowLeft, 2 FastLeft, 3 SlowRight, 4 FastRight
};
// Positive speeds turn left and negative ones right. Presets 3 and 6 still creep at 0.1 degrees
// per second under the NoMove icon.
constexpr std::array<Preset, 6> kPresets{{{0.6f, 1}, {-0.6f, 3}, {0.1f, 0}, {2.f, 2}, {-2.f, 4}, {-0.1f, 0}}};

} // namespace

void SmoothRotator::onCreate() { showIcons(false, true, false, false, false); }

void SmoothRotator::onStart() {
    TIMES2 = true;
    Setting = 1;
    maxSpeed = 1.f;
}

void SmoothRotator::onPhysicsStep() {
    const float dt = time().deltaTime();
    // With an acceleration of 2, going from preset 4 (2) to preset 5 (-2) takes 2 s and passes
    // through rest.
    currentSpeed = moveTowards(currentSpeed, maxSpeed, acceleration * dt);
    transform().rotate(kUp, currentSpeed * dt, Space::Self);
}

void SmoothRotator::DirectionChange() {
    showIcons(false, false, false, false, false);
    Setting += 1;
    // Wraps 7 to 1 and also catches a stored value out of range, which keeps the table index
    // within 0 to 5.
    if (Setting < 1 || Setting > 6) Setting = 1;
    const Preset& p = kPresets[static_cast<std::size_t>(Setting - 1)];
    maxSpeed = p.speed;
    showIcons(p.icon == 0, p.icon == 1, p.icon == 2, p.icon == 3, p.icon == 4);
}

void SmoothRotator::TimeBoost() {
    log().info(std::string("TimeBoost called") + (TIMES2 ? " - Activating X2" : " - Deactivating X2"));
    TIMES2 = !TIMES2;
    // TIMES2 has already been flipped here: it starts true, so the first press makes it false and
    // sets 1.6.
    time().setTimeScale(TIMES2 ? 1.f : kBoostScale);
    setLabel("Text (X2)", TIMES2 ? "X1" : "X2");
}

void SmoothRotator::TimeBoostTESTER() {
    TIMES2 = !TIMES2;
    time().setTimeScale(TIMES2 ? kTestScaleOn : kTestScaleOff);
    setLabel("Text (Xtest)", TIMES2 ? "X2" : "X5");
    callLater(&SmoothRotator::BacktoNormaltime, kTestSeconds);
}

void SmoothRotator::BacktoNormaltime() {
    time().setTimeScale(1.f);
    setLabel("Text (Xtest)", "X1");
}

void SmoothRotator::showIcons(bool noMove, bool slowLeft, bool fastLeft, bool slowRight, bool fastRight) {
    show(NoMove, noMove);
    show(SlowLeft, slowLeft);
    show(FastLeft, fastLeft);
    show(SlowRight, slowRight);
    show(FastRight, fastRight);
}

void SmoothRotator::setLabel(const char* objectName, const char* label) {
    // The label is optional; a missing one leaves the time scale change alone.
    Xtime = findComponentOn<Text>(objectName);
    if (Text* t = Xtime.get()) t->text = label;
}
