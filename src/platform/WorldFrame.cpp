// The frame loop: input, fixed physics steps with their hooks, frame hooks, delayed work, rendering, scene changes.
#include "platform/World.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Render.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace plat {

// ---- the frame loop -------------------------------------------------------------------------------------

void World::deliverContact(GameObject& target, ContactEvent event, const Contact& contact) {
    if (!target.activeInHierarchy()) return;
    // The components that answer contacts, held by slot: a hook may add or destroy components. Most objects
    // have one or two, which fit without a heap list.
    constexpr std::size_t kInPlace = 8;
    SlotId inPlace[kInPlace];
    const std::size_t count = contactAnswerers(target, inPlace, kInPlace);
    if (count <= kInPlace) {
        runContactHooks(inPlace, count, event, contact);
        return;
    }
    std::vector<SlotId> all(count);
    contactAnswerers(target, all.data(), count);
    runContactHooks(all.data(), count, event, contact);
}

std::size_t World::contactAnswerers(const GameObject& target, SlotId* out, std::size_t room) const {
    std::size_t count = 0;
    for (auto& owned : target.components_) {
        if (owned->destroyed_ || !(owned->info_->hooks & kHookContacts)) continue;
        if (count < room) out[count] = owned->id_;
        ++count;
    }
    return count;
}

void World::deliverContactTo(GameObject& target, ContactEvent event, const Contact& contact, const SlotId* answerers,
                             std::size_t count) {
    if (!target.activeInHierarchy()) return;
    // Held here: a hook may change where the list came from.
    constexpr std::size_t kInPlace = 8;
    if (count > kInPlace) {
        std::vector<SlotId> all(answerers, answerers + count);
        runContactHooks(all.data(), count, event, contact);
        return;
    }
    SlotId inPlace[kInPlace];
    std::copy(answerers, answerers + count, inPlace);
    runContactHooks(inPlace, count, event, contact);
}

void World::runContactHooks(const SlotId* ids, std::size_t count, ContactEvent event, const Contact& contact) {
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = resolveComponent(ids[i]);
        if (!c || !c->object_->activeInHierarchy()) continue;
        try {
            switch (event) {
            case ContactEvent::TriggerEnter: c->onTriggerEnter(contact); break;
            case ContactEvent::TriggerStay: c->onTriggerStay(contact); break;
            case ContactEvent::TriggerExit: c->onTriggerExit(contact); break;
            case ContactEvent::CollisionEnter: c->onCollisionEnter(contact); break;
            case ContactEvent::CollisionStay: c->onCollisionStay(contact); break;
            case ContactEvent::CollisionExit: c->onCollisionExit(contact); break;
            }
        } catch (const std::exception& ex) { log_.exception(c->typeName() + ": " + ex.what()); }
    }
}

template <void (Component::*Hook)()> void World::runHookList(const std::vector<HookEntry>& list) {
    // Scene objects and components lie all over the heap; asking for the ones some entries ahead while
    // this one runs keeps large scenes from waiting on memory for each. Once a scene outgrows the caches a
    // fetch takes as long as a few dozen small hooks, hence the distance.
    constexpr std::size_t kAhead = 32;
    // The lists a loop holds are never changed under it (a change copies them first).
    const HookEntry* entries = list.data();
    const std::size_t n = list.size();
    std::size_t i = 0;
    Component* c = nullptr;
    // One guard for the whole pass: a hook that throws is logged and the pass goes on with the next.
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (i + kAhead < n) {
                    const HookEntry& next = entries[i + kAhead];
                    __builtin_prefetch(next.component);
                    __builtin_prefetch(reinterpret_cast<const char*>(next.component) + 64);
                    __builtin_prefetch(next.object);
                    __builtin_prefetch(reinterpret_cast<const char*>(next.object) + 64);
                }
                const HookEntry& e = entries[i];
                // The slot table only grows (slots are reused, never taken away), so an entry's index is
                // inside it; a hook may have grown it, so it is read afresh.
                const ComponentSlot& slot = components_.data()[e.id.index];
                c = slot.generation == e.id.generation ? slot.component : nullptr;
                // isActiveAndEnabled, spelt out so that it inlines. A live component's object is the entry's
                // own, so its flag is read without waiting for the component.
                if (c && e.object->activeInHierarchy() && c->started_ && c->enabled_ && !c->destroyed_ && c->live_)
                    (c->*Hook)();
            }
        } catch (const std::exception& ex) {
            log_.exception(std::string(c->typeName()) + ": " + ex.what());
            ++i;
        } catch (...) {
            log_.exception(std::string(c->typeName()) + ": unknown exception");
            ++i;
        }
    }
}

void World::runStepHooks() {
    std::shared_ptr<const HookLists> lists = hookLists(); // held: a hook may change the scene
    runHookList<&Component::onPhysicsStep>(lists->step);
}

void World::runFrameHooks() {
    std::shared_ptr<const HookLists> lists = hookLists();
    runHookList<&Component::onFrame>(lists->frame);
}

namespace {
double wallNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

void World::frame(double realSeconds) {
    double frameStart = wallNow();
    realSeconds = std::max(0.0, realSeconds);
    double scaled = std::min(realSeconds * time_.scale_, kMaxFrameTime);
    ++time_.frames_;
    time_.unscaledDelta_ = realSeconds;
    time_.unscaledTime_ += realSeconds;
    time_.delta_ = scaled;
    time_.time_ += scaled;

    input_->beginFrame(time_.unscaledTime_);
    runSystems(FramePhase::AfterInput);

    time_.accumulator_ += scaled;
    while (time_.accumulator_ + kTimeEpsilon >= time_.fixedStep_) {
        time_.accumulator_ -= time_.fixedStep_;
        time_.stepTime_ += time_.fixedStep_;
        time_.inStep_ = true;
        runDueStarts();
        runStepHooks();
        runSystems(FramePhase::BeforeSimulation);
        double t0 = wallNow();
        physics_->step(*this, time_.fixedStep_);
        timings_.physics += wallNow() - t0;
        time_.inStep_ = false;
        ++time_.steps_;
    }
    if (time_.accumulator_ < 0) time_.accumulator_ = 0;

    runDueStarts();
    runFrameHooks();
    runSystems(FramePhase::AfterFrameHooks);
    runDueCalls();
    runDueSequences();
    processDestroys();
    runSystems(FramePhase::BeforeRender);
    audio_->update(*this, scaled);
    double r0 = wallNow();
    renderer_->render(*this);
    timings_.render += wallNow() - r0;
    processSceneRequest();
    timings_.total += wallNow() - frameStart;
}

void World::requestLoad(std::string name) {
    pendingScene_ = std::move(name);
    loadPending_ = true;
}

void World::processSceneRequest() {
    if (!loadPending_) return;
    loadPending_ = false;
    std::string name = std::move(pendingScene_);
    loadScene(name);
}

} // namespace plat
