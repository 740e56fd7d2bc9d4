// Aircraft flight.
#include "world/PlaneController.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "world/AmbientSteering.h"

using namespace plat;

void PlaneController::onStart() {
    T = &transform();
    // The field itself is scaled, so later steps need no factor: a speed of 20 becomes 20 to 21.
    s *= random().range(1.f, 1.05f);
    const float x = static_cast<float>(random().range(-19, 19)); // -19 to 18
    const float y = random().range(24.f, 30.f);
    const float z = static_cast<float>(random().range(-19, 19));
    Transform& t = transform();
    // The aim is taken once; the steps only follow forward, so the flight carries on past the
    // point.
    t.setRotation(ambient::aimAlong(t.rotation(), Vec3(x, y, z) - t.position()));
}

void PlaneController::onPhysicsStep() {
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (s * time().deltaTime()));
}
