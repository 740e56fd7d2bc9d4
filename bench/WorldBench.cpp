// Frame cost of many small components: 10,000 objects, each with one component doing a little work per step and frame.
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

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

void BM_TenThousandComponents(benchmark::State& state) {
    plat::Log log;
    log.setEcho(false);
    plat::TypeRegistry types;
    types.add<Spinner>();
    plat::World world(types, log);
    for (int i = 0; i < 10000; ++i) world.createObject("Spinner " + std::to_string(i)).addComponent<Spinner>();
    world.frame(1.0 / 60.0);
    for (auto _ : state) world.frame(1.0 / 60.0);
    // Nanoseconds per component per frame.
    state.counters["ns_per_component_frame"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TenThousandComponents)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
