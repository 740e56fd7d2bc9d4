// Timed sequences: resumable routines owned by a component (C++20 coroutines) that wait in game seconds or frames.
//
//   plat::Sequence Flicker() { for (int i = 0; i < 3; ++i) { light->setEnabled(false); co_await plat::Wait{0.1}; } }
//   auto h = startSequence(Flicker());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace plat {

class World;

/// Names one running sequence; reads as ended once it finished or was stopped.
struct SequenceHandle {
    std::uint64_t id = 0;
    bool operator==(const SequenceHandle&) const = default;
};

/// The return type of a sequence routine. Created suspended; Component::startSequence runs it.
class Sequence {
public:
    struct promise_type {
        World* world = nullptr;
        std::uint64_t id = 0;
        std::exception_ptr error;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    /// Hands the routine to the scheduler.
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
void scheduleWait(World* world, std::uint64_t id, double seconds, bool oneFrame);
}

/// Waits a number of game seconds (0 or less: until the next frame).
struct Wait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        detail::scheduleWait(h.promise().world, h.promise().id, seconds, false);
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { detail::scheduleWait(h.promise().world, h.promise().id, 0, true); }
    void await_resume() const noexcept {}
};

} // namespace plat
