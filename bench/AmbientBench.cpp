// Physics-step cost of the ambient manager: flocks of 200 and 2,000 birds and sea creatures with 100 clouds
// and a moving reference point, with the jobs on one worker and on four.
#include "platform/GameObject.h"
#include "platform/Jobs.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "platform/backend/tbb/JobsTbb.h"
#include "world/ParticalLookAt.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Builds a world of tagged animals and clouds round one reference object, then times World::frame
// while that object creeps along z. The jobs are installed before the Flock is built and taken
// away after its scope has closed, so the world lives wholly between the two calls.
struct Flock {
    plat::Log log;
    plat::TypeRegistry types;
    std::unique_ptr<plat::World> world;
    plat::GameObject* reference = nullptr;

    explicit Flock(int animals) {
        log.setEcho(false);
        types.add<plat::MeshRenderer>();
        types.add<ParticalLookAt>();
        world = std::make_unique<plat::World>(types, log);
        reference = &world->createObject("Reference");
        for (int i = 0; i < animals; ++i) {
            plat::GameObject& o = world->createObject("Animal " + std::to_string(i));
            o.setTag(i % 2 ? "Animal" : "SeaCre");
            // A circle of radius 5 at height 1, in steps of 0.1 radian: about 63 animals make one
            // lap, and later ones go round again.
            o.transform().setPosition({std::sin(i * 0.1f) * 5.f, 1.f, std::cos(i * 0.1f) * 5.f});
        }
        for (int i = 0; i < 100; ++i) {
            plat::GameObject& c = world->createObject("Cloud " + std::to_string(i));
            c.setTag("Clouds");
            c.addComponent<plat::MeshRenderer>();
        }
        plat::GameObject& m = world->createObject("PARTICALcontrol");
        // Kept inactive while the fields below are filled, so the component does not become active
        // before Player and MainTransform are set.
        m.setActive(false);
        auto& p = m.addComponent<ParticalLookAt>();
        p.Player = reference->transform();
        p.MainTransform = reference->transform();
        p.mySpeed = 1.f;
        p.MaxDistanceFromPlayer = 100.f;
        m.setActive(true);
        // One untimed step, which keeps first-frame work out of the measurement.
        world->frame(0.02);
    }
};

void BM_AmbientStep(benchmark::State& state) {
    plat::installJobs(std::make_unique<plat::JobsTbb>(static_cast<int>(state.range(1))));
    {
        Flock flock(static_cast<int>(state.range(0)));
        float z = 0.f;
        for (auto _ : state) {
            z += 0.01f;
            flock.reference->transform().setPosition({0.f, 0.f, z});
            flock.world->frame(0.02); // one physics step
        }
    }
    // Must stay after the inner scope, which destroys the world first.
    plat::installJobs(nullptr);
}
BENCHMARK(BM_AmbientStep)
    ->Args({200, 1})
    ->Args({200, 4})
    ->Args({2000, 1})
    ->Args({2000, 4})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
