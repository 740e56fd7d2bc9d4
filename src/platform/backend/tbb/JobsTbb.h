// Jobs on a oneTBB worker pool of a fixed size.
#pragma once

#include "platform/Jobs.h"

#include <memory>

namespace plat {

class JobsTbb final : public Jobs {
public:
    /// A pool of `workers` threads (the calling thread counts as one); 0 or less takes one per core.
    explicit JobsTbb(int workers = 0);
    ~JobsTbb() override;

    void parallelFor(std::size_t count, const Body& body) override;
    int workerCount() const override { return workers_; }

private:
    struct Pool;
    std::unique_ptr<Pool> pool_;
    int workers_ = 1;
};

} // namespace plat
