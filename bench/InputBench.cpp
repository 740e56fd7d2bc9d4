// Reading and replaying a scripted input of many events: the cost per event stays flat from 10,000 to
// 100,000 events (a replay that rescans the list each frame grows with the square).
#include "platform/Input.h"
#include "platform/ScriptedInput.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string script(int events) {
    std::string s = R"({"events": [)";
    for (int i = 0; i < events; ++i) {
        if (i) s += ", ";
        // Spread over ten seconds; every tenth one a button press.
        s += R"({"at": )" + std::to_string(10.0 * i / events) +
             (i % 10 ? R"(, "tap": [)" + std::to_string(i % 800) + ", " + std::to_string(i % 600) + "]}" : R"(, "button": "PLAY"})");
    }
    return s + "]}";
}

void BM_ReadAndReplay(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    const std::string text = script(events);
    for (auto _ : state) {
        std::string error;
        plat::Input input;
        input.addSource(plat::ScriptedInput::fromText(text, "bench", error));
        for (int frame = 1; frame <= 660; ++frame) input.beginFrame(frame / 60.0);
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.counters["ns_per_event"] = benchmark::Counter(static_cast<double>(events) * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadAndReplay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
