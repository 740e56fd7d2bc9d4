// Physics backend of a run: Bullet, windowed and headless alike.
#include "app/Backends.h"

#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"

#include <memory>

namespace app {

void installPhysics(plat::World& world) { world.setPhysics(std::make_unique<plat::PhysicsBullet>()); }

} // namespace app
