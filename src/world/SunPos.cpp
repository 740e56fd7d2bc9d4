/*
 * Each physics step places the object 30 units above its target, copying position but not
 * rotation.
 */
#include "world/SunPos.h"

#include "platform/GameObject.h"

void SunPos::onStart() { T = &transform(); }

void SunPos::onPhysicsStep() {
    plat::Transform* target = P.get();
    plat::Transform* self = T.get();
    if (!target || !self) return; // nothing to follow yet
    self->setPosition(target->position() + plat::Vec3(0.f, 30.f, 0.f));
}
