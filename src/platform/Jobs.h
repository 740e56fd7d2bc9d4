// Parallel work over independent items: the worker pool the program installs, or a plain loop on the
// calling thread until it does.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace plat {

/// The body of a job: a borrowed callable that handles the items [begin, end) and may write only their own
/// slots. It refers to the caller's callable without copying it (no allocation per job), so it lives only as
/// long as the call it is passed to.
class JobBody {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, JobBody>)
    JobBody(F&& f) : target_(const_cast<void*>(static_cast<const void*>(&f))) {
        call_ = [](void* t, std::size_t b, std::size_t e) { (*static_cast<std::remove_reference_t<F>*>(t))(b, e); };
    }
    void operator()(std::size_t begin, std::size_t end) const { call_(target_, begin, end); }

private:
    void* target_;
    void (*call_)(void*, std::size_t, std::size_t);
};

/// Runs a body over slices of an index range, possibly on several threads at once.
class Jobs {
public:
    using Body = JobBody;

    virtual ~Jobs() = default;
    /// Calls `body` over disjoint slices that together cover [0, count) and returns once all are done.
    /// The result does not depend on how the range is sliced, as long as the items are independent.
    virtual void parallelFor(std::size_t count, const Body& body) = 0;
    /// How many threads may run slices at once (1: all on the calling thread).
    virtual int workerCount() const = 0;
};

/// The fallback: the whole range in one slice on the calling thread.
class SerialJobs final : public Jobs {
public:
    void parallelFor(std::size_t count, const Body& body) override {
        if (count > 0) body(0, count);
    }
    int workerCount() const override { return 1; }
};

/// The process's job service: serial until the program installs a pool.
Jobs& jobs();
/// Installs the job service for the whole process (nullptr goes back to the serial one). Call it from the
/// main thread while no job runs.
void installJobs(std::unique_ptr<Jobs> service);

} // namespace plat
