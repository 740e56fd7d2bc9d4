// Joystick values and the handle that shows them.
#include "platform/Joystick.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/UiSystem.h"
#include "platform/World.h"

#include <cmath>

namespace plat {

// Stores one deflection vector and derives both the axis readings and the handle's place from it.
// Each change goes through setInput, which cleans and clamps the value before moving the handle.
// The dead zone applies only on reading, so the handle still shows a small deflection that reads
// 0.
void Joystick::describe(ClassBuilder<Joystick>& c) {
    c.field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .enumField("axes", &Joystick::axes, {"Both", "Horizontal", "Vertical"})
        .field("handle", &Joystick::handle)
        .property("horizontal", &Joystick::horizontal)
        .property("vertical", &Joystick::vertical);
}

Joystick* Joystick::find(const World& world, std::string_view name) {
    GameObject* o = world.find(name);
    return o ? o->getComponent<Joystick>() : nullptr;
}

void Joystick::onCreate() { UiSystem::install(world()); }
// Clears the hold as well as the input, so a stick disabled during a touch does not come back
// held.
void Joystick::onDisable() {
    held_ = false;
    release();
}

float Joystick::horizontal() const {
    float m = glm::length(input_);
    // The whole vector's length is tested, not this axis: with deadZone 0.2, input (0.1, 0.3) is
    // about 0.32 long and still reads 0.1 here.
    if (m <= deadZone || m == 0.f) return 0.f;
    return input_.x;
}

float Joystick::vertical() const {
    float m = glm::length(input_);
    if (m <= deadZone || m == 0.f) return 0.f;
    return input_.y;
}

void Joystick::setInput(Vec2 v) {
    if (!std::isfinite(v.x)) v.x = 0.f;
    if (!std::isfinite(v.y)) v.y = 0.f;
    // Axes are masked before clamping: (3, 4) on a horizontal stick becomes (3, 0), then (1, 0),
    // not 0.6.
    if (axes == JoystickAxes::Horizontal) v.y = 0.f;
    if (axes == JoystickAxes::Vertical) v.x = 0.f;
    float m = glm::length(v);
    if (m > 1.f) v /= m;
    input_ = v;
    moveHandle();
}

void Joystick::moveHandle() {
    GameObject* h = handle.get();
    if (!h) return;
    auto* handleRect = h->getComponent<RectTransform>();
    auto* own = gameObject().getComponent<RectTransform>();
    if (!handleRect) return;
    // A 200 by 100 rectangle with handleRange 1 gives radius 50, so input (0.6, 0.8) puts the
    // handle at (30, 40).
    float radius = own ? std::min(own->sizeDelta.x, own->sizeDelta.y) * 0.5f * handleRange : 50.f;
    handleRect->anchoredPosition = input_ * radius;
}

} // namespace plat
