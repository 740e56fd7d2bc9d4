// The door cycle: open, wait, close, rest.
#include "people/DoorControl.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

using namespace plat;

void DoorControl::OpenandClose() {
    // Switching the door's object off ends a running cycle for good: the door is ready again, not busy for ever.
    if (!isRunning_ && !isRunning(cycle_)) isRunning_ = true;
    if (!isRunning_) return;
    cycle_ = startSequence(&DoorControl::OpenThenClose);
}

Sequence DoorControl::OpenThenClose() {
    doorAnimator = gameObject().getComponent<Animator>();
    setOpen(true);
    isRunning_ = false;
    co_await Wait{closeDelay};
    setOpen(false);
    co_await Wait{2.0};
    isRunning_ = true;
}

void DoorControl::setOpen(bool open) {
    // A door without an animator still keeps its timing, so walkers do not queue on it.
    if (Animator* a = doorAnimator.get()) a->setBool("OPEN", open);
}
