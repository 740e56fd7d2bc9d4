// oneTBB jobs: one arena of the chosen size, so that a worker count of 1 runs everything on the caller.
#include "platform/backend/tbb/JobsTbb.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>

namespace plat {

struct JobsTbb::Pool {
    explicit Pool(int n) : arena(n) {}
    tbb::task_arena arena;
};

JobsTbb::JobsTbb(int workers) {
    workers_ = workers > 0 ? workers : std::max(1, tbb::info::default_concurrency());
    pool_ = std::make_unique<Pool>(workers_);
}

JobsTbb::~JobsTbb() = default;

void JobsTbb::parallelFor(std::size_t count, const Body& body) {
    if (count == 0) return;
    // An item costs a few dozen instructions: a slice needs a few hundred items to be worth handing out, and
    // waking the pool for fewer slices than that costs more than the work (bench/AmbientBench: 200 items take
    // 29 us in place and 42 us on four workers, and the idle workers then spin). Small ranges (or a pool of
    // one) run in place.
    constexpr std::size_t kGrain = 256;
    constexpr std::size_t kInPlace = 4 * kGrain;
    if (workers_ == 1 || count <= kInPlace) {
        body(0, count);
        return;
    }
    pool_->arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, kGrain),
                          [&](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); });
    });
}

} // namespace plat
