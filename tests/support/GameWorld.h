// A test world with every platform and game class registered, and a physics stand-in whose rays hit a chosen object.
#pragma once

#include "app/Registry.h"
#include "platform/Physics.h"
#include "platform/PlatformTypes.h"
#include "support/TestWorld.h"

namespace test {

/// Rays hit `target` (when set) at `point`; no simulation, no contacts.
class RayPhysics : public plat::Physics {
public:
    plat::Ref<plat::GameObject> target;
    plat::Vec3 point{0.f};
    int rays = 0;
    void step(plat::World&, double) override {}
    std::optional<plat::RaycastHit> raycast(plat::Vec3, plat::Vec3, float, std::uint32_t, bool) override {
        ++rays;
        if (!target) return std::nullopt;
        plat::RaycastHit h;
        h.object = target;
        h.point = point;
        return h;
    }
};

class GameWorld : public TestWorld {
public:
    GameWorld() {
        app::registerAllTypes(types, world->sceneLibrary().decoders());
        auto p = std::make_unique<RayPhysics>();
        rays = p.get();
        world->setPhysics(std::move(p));
    }
    RayPhysics* rays = nullptr;
};

} // namespace test
