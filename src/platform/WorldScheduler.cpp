// The world's scheduler: delayed calls of named operations, and timed sequences.
#include "platform/World.h"

#include "platform/Log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace plat {

// ---- delayed calls --------------------------------------------------------------------------------------

bool World::isDue(double due, std::int64_t frame, double scheduledAt, bool zeroDelay) const {
    // Something set during this frame waits for a later one, even with no delay.
    if (time_.frameCount() <= frame) return false;
    double now = time_.frameTime();
    // A due time that rounding has put slightly ahead of now still counts as reached.
    if (now + kTimeEpsilon < due) return false;
    // At time scale 0 game time stands still, and nothing set for "next frame" in game time falls due.
    return !zeroDelay || now > scheduledAt;
}

void World::scheduleCall(Component& owner, std::string_view op, double delay, double period) {
    if (!owner.info_->findOp(op)) {
        log_.error("Delayed call: " + owner.typeName() + " has no operation '" + std::string(op) + "'");
        return;
    }
    double now = time_.time();
    // A negative delay becomes 0. The period is stored as given: below 0 the call runs once, 0
    // repeats it frame after frame while game time moves, and above 0 it repeats at that interval.
    calls_.push_back({Ref<Component>(&owner), std::string(op), now + std::max(0.0, delay), period, time_.frameCount(),
                      now, !(delay > 0), callOrder_++}); // no number at all waits like 0
}

void World::cancelCalls(const Component& owner, std::string_view op, bool all) {
    SlotId id = owner.id_;
    // Owners are compared by slot id, so no reference has to be resolved. With all set, op is
    // ignored.
    std::erase_if(calls_, [&](const DelayedCall& c) { return c.owner.slot() == id && (all || c.op == op); });
}

bool World::isCallPending(const Component& owner, std::string_view op) const {
    SlotId id = owner.id_;
    // An empty op asks whether the owner has anything pending.
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return c.owner.slot() == id && (op.empty() || c.op == op); });
}

void World::runDueCalls() {
    // The due calls by due time, then in the order they were asked for.
    std::vector<std::pair<double, std::uint64_t>> due;
    // Only order numbers are kept, because an operation may add or cancel calls and so move the
    // entries of calls_. Calls added during the loop are not in this list and wait for a later
    // frame.
    for (auto& c : calls_)
        if (isDue(c.due, c.frame, c.scheduledAt, c.zeroDelay)) due.emplace_back(c.due, c.order);
    if (due.empty()) return;
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const std::uint64_t order = entry.second;
        auto it = std::find_if(calls_.begin(), calls_.end(), [order](auto& c) { return c.order == order; });
        if (it == calls_.end()) continue; // cancelled by an earlier call this frame
        Component* owner = it->owner.get();
        // The name is copied since the entry may be erased, or moved by the operation, before it
        // is used.
        std::string op = it->op;
        if (!owner) {
            calls_.erase(it);
            continue;
        }
        // The entry is removed or moved on before the operation runs, so the operation can cancel
        // its own repetition or schedule anew.
        if (it->period < 0) {
            calls_.erase(it);
        } else {
            it->scheduledAt = time_.frameTime();
            it->frame = time_.frameCount();
            it->zeroDelay = it->period <= 0;
            // Counting from the old due time avoids drift: due at 1.0 with period 0.5 and run at
            // 1.03, the next is at 1.5. After a long frame the missed runs are made up one per
            // frame.
            it->due = it->period > 0 ? it->due + it->period : time_.frameTime();
        }
        callOperation(*owner, op);
    }
}

bool World::callOperation(Component& c, std::string_view op, const OpArg& arg) {
    const OpInfo* info = c.info_->findOp(op);
    if (!info) {
        log_.error(c.typeName() + " has no operation '" + std::string(op) + "'");
        return false;
    }
    try {
        // An exception caught here is logged and the result is still true; false means only that
        // the operation does not exist.
        info->call(c, arg);
    } catch (const std::exception& ex) { log_.exception(c.typeName() + "." + std::string(op) + ": " + ex.what()); }
    return true;
}

// ---- sequences ------------------------------------------------------------------------------------------

SequenceHandle World::startSequence(Component& owner, Sequence seq) {
    // release() hands over the coroutine, so from here on each path has to destroy it or store it
    // in sequences_.
    Sequence::Handle h = seq.release();
    if (!h) return {};
    if (!owner.object_->activeInHierarchy() || owner.destroyed_) {
        log_.warning("Sequence not started: " + owner.typeName() + " on '" + owner.object_->name() +
                     "' is on an inactive object");
        h.destroy();
        return {};
    }
    std::uint64_t id = nextSequence_++;
    h.promise().world = this;
    h.promise().id = id;
    SequenceEntry e;
    e.owner = Ref<Component>(&owner);
    e.handle = h;
    // The entry must exist before the first resume, because the body may reach scheduleWait, which
    // looks it up by id. The body runs at once up to its first wait and may even finish before
    // this returns.
    sequences_.emplace(id, e);
    resumeSequence(id);
    return {id};
}

void World::scheduleWait(std::uint64_t id, double seconds, bool oneFrame) {
    auto it = sequences_.find(id);
    if (it == sequences_.end()) return;
    SequenceEntry& e = it->second;
    double now = time_.time();
    e.scheduledAt = now;
    e.frame = time_.frameCount();
    e.oneFrame = oneFrame;
    e.zeroDelay = !(seconds > 0); // no number at all waits like 0
    // std::max returns its first argument when the comparison fails, which is how a NaN ends up as
    // 0.
    e.due = now + std::max(0.0, seconds);
}

// Must not be called while the body is running, since a coroutine may be destroyed only when
// suspended. The stored exception lives in the promise, so it is logged before destroy().
void World::finishSequence(std::map<std::uint64_t, SequenceEntry>::iterator it) {
    SequenceEntry& e = it->second;
    if (e.handle) {
        if (e.handle.done() && e.handle.promise().error) {
            try {
                std::rethrow_exception(e.handle.promise().error);
            } catch (const std::exception& ex) { log_.exception(std::string("Sequence: ") + ex.what()); } catch (...) {
                log_.exception("Sequence: unknown exception");
            }
        }
        e.handle.destroy();
    }
    sequences_.erase(it);
}

void World::resumeSequence(std::uint64_t id) {
    auto it = sequences_.find(id);
    if (it == sequences_.end() || it->second.stopped) return;
    // While this is set, a stop coming from inside the body only marks the entry, and the check
    // after the resume ends it.
    it->second.running = true;
    it->second.handle.resume();
    it = sequences_.find(id); // map nodes are stable, but look again for clarity
    if (it == sequences_.end()) return;
    it->second.running = false;
    if (it->second.handle.done() || it->second.stopped) finishSequence(it);
}

void World::stopSequence(SequenceHandle h) {
    auto it = sequences_.find(h.id);
    if (it == sequences_.end()) return;
    if (it->second.running) it->second.stopped = true; // ends when it next suspends
    else finishSequence(it);
}

void World::stopSequencesOf(const Component& owner) {
    SlotId id = owner.id_;
    for (auto it = sequences_.begin(); it != sequences_.end();) {
        // The next position is taken first because finishSequence erases the current entry; the
        // other map iterators stay valid.
        auto next = std::next(it);
        if (it->second.owner.slot() == id) {
            if (it->second.running) it->second.stopped = true;
            else finishSequence(it);
        }
        it = next;
    }
}

bool World::isRunning(SequenceHandle h) const {
    auto it = sequences_.find(h.id);
    // A sequence that was stopped from within its own body counts as ended even before it
    // suspends.
    return it != sequences_.end() && !it->second.stopped;
}

void World::runDueSequences() {
    std::vector<std::uint64_t> due;
    for (auto& [id, e] : sequences_) {
        if (e.running || e.stopped) continue;
        // A one-frame wait looks at the frame count alone, so it also passes while game time
        // stands still.
        bool ready = e.oneFrame ? time_.frameCount() > e.frame : isDue(e.due, e.frame, e.scheduledAt, e.zeroDelay);
        if (ready) due.push_back(id);
    }
    // Ids are looked up afresh because a resumed sequence may stop others or start new ones. The
    // map is sorted by id, so due sequences run in the order they were started.
    for (std::uint64_t id : due) {
        auto it = sequences_.find(id);
        if (it == sequences_.end()) continue;
        // With its owner gone the sequence is destroyed where it waits and the rest of its body
        // does not run.
        if (!it->second.owner.get()) {
            finishSequence(it);
            continue;
        }
        resumeSequence(id);
    }
}

} // namespace plat
