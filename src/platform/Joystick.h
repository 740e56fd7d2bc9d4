// On-screen joysticks: a touch dragged from the stick's centre gives a direction with axes in [-1, 1].
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

#include <string_view>

namespace plat {

class World;

enum class JoystickAxes { Both, Horizontal, Vertical };

/// The stick's radius is half the smaller side of its rectangle times `handleRange`. Released, it returns to
/// the centre. A scripted "joystick" event holds its value until the next event for the same stick.
class Joystick : public Component {
public:
    static constexpr const char* kTypeName = "Joystick";

    float handleRange = 1.f;
    /// Deflections shorter than this (a fraction of the radius) read 0.
    float deadZone = 0.f;
    JoystickAxes axes = JoystickAxes::Both;
    /// Moved with the stick (its RectTransform's anchoredPosition), when set.
    Ref<GameObject> handle;

    static void describe(ClassBuilder<Joystick>& c);

    /// The joystick on the first object active in the hierarchy with that exact name, or nullptr.
    static Joystick* find(const World& world, std::string_view objectName);

    /// -1 (left) to 1 (right).
    float horizontal() const;
    /// -1 (down) to 1 (up).
    float vertical() const;
    Vec2 direction() const { return {horizontal(), vertical()}; }
    /// Sets the deflection directly (scripted input, tests); it is clamped to the unit circle and the axes.
    void setInput(Vec2 v);
    /// Back to the centre.
    void release() { setInput(Vec2(0.f)); }
    /// Held by a touch right now.
    bool held() const { return held_; }
    void setHeld(bool h) { held_ = h; }

protected:
    void onCreate() override;
    void onDisable() override;

private:
    void moveHandle();
    Vec2 input_{0.f};
    bool held_ = false;
};

} // namespace plat
