// A door that walkers open on their way: its animator's "OPEN" goes on, stays on for closeDelay seconds,
// then off; the door takes no new request until 2 s after it closed.
#pragma once

#include "platform/Component.h"

namespace plat {
class Animator;
}

class DoorControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "DoorControl";

    plat::Ref<plat::Animator> doorAnimator; ///< the animator on the door's own object, taken at each cycle
    float closeDelay = 60.f;                ///< game seconds the door stays open

    NV_FIELDS(doorAnimator, closeDelay)
    NV_OPS(OpenandClose)

    /// Opens the door and closes it later, unless a cycle is already running.
    void OpenandClose();
    plat::Sequence OpenThenClose();
    /// Ready for a new cycle.
    bool ready() const { return isRunning_ || !isRunning(cycle_); }

protected:
    void onStart() override { isRunning_ = true; }

private:
    void setOpen(bool open);
    bool isRunning_ = true; // ready for a new cycle (false while one runs)
    plat::SequenceHandle cycle_;
};
