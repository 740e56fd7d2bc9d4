// Physics step cost on Bullet: 1,000 bodies settling on a plane with every contact hook delivered, then at rest;
// and ray casts down onto them.
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlatformTypes.h"
#include "platform/Rigidbody.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

/// Counts the contact hooks of its object, so that every contact is delivered to a component.
class ContactCounter : public plat::Component {
public:
    static constexpr const char* kTypeName = "ContactCounter";
    long hooks = 0;

protected:
    void onCollisionEnter(const plat::Contact&) override { ++hooks; }
    void onCollisionStay(const plat::Contact&) override { ++hooks; }
    void onCollisionExit(const plat::Contact&) override { ++hooks; }
};

constexpr double kStep = 0.02;
constexpr int kBodies = 1000;

/// A world with a plane and 1,000 boxes and spheres in a 40 × 25 grid, dropped from 0.6 to 2.4 m.
struct Pile {
    plat::Log log;
    plat::TypeRegistry types;
    std::unique_ptr<plat::World> world;

    Pile() {
        log.setEcho(false);
        world = std::make_unique<plat::World>(types, log);
        plat::registerPhysicsTypes(types, world->sceneLibrary().decoders());
        types.add<ContactCounter>();
        world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        world->createObject("Ground").addComponent<plat::PlaneCollider>();
        for (int i = 0; i < kBodies; ++i) {
            plat::GameObject& o = world->createObject("Body " + std::to_string(i));
            o.transform().setPosition(plat::Vec3(1.5f * (i % 40), 0.6f + 0.2f * (i % 10), 1.5f * (i / 40)));
            o.addComponent<plat::Rigidbody>();
            if (i % 2) o.addComponent<plat::BoxCollider>();
            else o.addComponent<plat::SphereCollider>();
            o.addComponent<ContactCounter>();
        }
    }
    /// Runs n steps and returns the wall-clock seconds they took.
    double run(int n) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) world->frame(kStep);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_ThousandBodiesSettling(benchmark::State& state) {
    constexpr int kSteps = 250; // 5 s: they fall, bounce, come to rest and fall asleep
    double seconds = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pile = std::make_unique<Pile>();
        state.ResumeTiming();
        seconds += pile->run(kSteps);
        steps += kSteps;
        state.PauseTiming();
        pile.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = 1e6 * seconds / static_cast<double>(steps);
}
BENCHMARK(BM_ThousandBodiesSettling)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThousandBodiesAtRest(benchmark::State& state) {
    Pile pile;
    pile.run(500);
    double seconds = 0;
    long steps = 0;
    for (auto _ : state) {
        seconds += pile.run(1);
        ++steps;
    }
    state.counters["us_per_step"] = 1e6 * seconds / static_cast<double>(steps);
}
BENCHMARK(BM_ThousandBodiesAtRest)->Unit(benchmark::kMicrosecond);

void BM_RaycastOntoTheBodies(benchmark::State& state) {
    Pile pile;
    pile.run(500);
    plat::Physics& physics = pile.world->physics();
    int i = 0;
    for (auto _ : state) {
        plat::Vec3 from(1.5f * (i % 40), 30.f, 1.5f * ((i / 40) % 25));
        benchmark::DoNotOptimize(physics.raycast(from, plat::Vec3(0, -1, 0)));
        ++i;
    }
}
BENCHMARK(BM_RaycastOntoTheBodies)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
