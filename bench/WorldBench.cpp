// Frame cost of many small components: 1,000, 10,000 and 100,000 objects, each with one component doing a
// little work per step and frame; and the cost of tearing down a scene of that many objects.
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

class Spinner : public plat::Component {
public:
    static constexpr const char* kTypeName = "Spinner";
    float angle = 0.f, speed = 1.f;

protected:
    void onPhysicsStep() override { speed += 0.001f * time().deltaTime(); }
    void onFrame() override {
        angle += speed * time().deltaTime();
        transform().setLocalEulerAngles({0.f, angle, 0.f});
    }
};

struct Spinners {
    plat::Log log;
    plat::TypeRegistry types;
    std::unique_ptr<plat::World> world;

    explicit Spinners(int count) {
        log.setEcho(false);
        types.add<Spinner>();
        world = std::make_unique<plat::World>(types, log);
        for (int i = 0; i < count; ++i) world->createObject("Spinner " + std::to_string(i)).addComponent<Spinner>();
        world->frame(1.0 / 60.0);
    }
};

void BM_Components(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Spinners scene(count);
    for (auto _ : state) scene.world->frame(1.0 / 60.0);
    // Nanoseconds per component per frame.
    state.counters["ns_per_component_frame"] =
        benchmark::Counter(count * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Components)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Destroying a scene of top-level objects, each with a component, as a scene change does.
void BM_SceneTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Spinners>(count);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        scene->world.reset();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_teardown"] = 1e3 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneTeardown)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
