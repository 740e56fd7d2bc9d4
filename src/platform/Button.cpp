// Button clicks: scene bindings by name, then code listeners.
#include "platform/Button.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UiSystem.h"
#include "platform/World.h"

namespace plat {

// Runs a click in two stages: the scene's target and operation pairs, called by name through the
// world, then the functions added in code. Since Click is itself an operation, a binding can lead
// back to the same button, and clicking_ breaks that loop. click walks copies of its lists because
// what it calls may change them.
void Button::describe(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable)
        .field("clickTargets", &Button::clickTargets)
        .field("clickOperations", &Button::clickOperations)
        .op("Click", &Button::click);
}

// Each button and each canvas makes this call, so install has to cope with being repeated for the
// same world.
void Button::onCreate() { UiSystem::install(world()); }

void Button::addListener(std::function<void()> fn) {
    // An empty std::function would throw when called, so it is not stored.
    if (fn) listeners_.list.push_back(std::move(fn));
}

void Button::removeAllListeners() { listeners_.list.clear(); }

void Button::click() {
    if (!interactable) return;
    if (clicking_.on) {
        world().log().error("Button '" + gameObject().name() + "': a click that clicks itself again is skipped");
        return;
    }
    // Clears the flag on every way out, an exception from an operation included; otherwise the
    // button would refuse all later clicks.
    struct Guard {
        bool& on;
        explicit Guard(bool& b) : on(b) { on = true; }
        ~Guard() { on = false; }
    } guard(clicking_.on);
    // The longer list decides, so an unpaired entry is logged rather than dropped: with 3 targets
    // and 2 operations, binding 2 reports a missing operation.
    std::size_t n = std::max(clickTargets.size(), clickOperations.size());
    // Copies of the bindings too: an operation may rewrite them.
    auto targets = clickTargets;
    auto ops = clickOperations;
    auto listeners = listeners_.list;
    const std::string name = gameObject().name();
    for (std::size_t i = 0; i < n; ++i) {
        Component* target = i < targets.size() ? targets[i].get() : nullptr;
        if (i >= ops.size() || ops[i].empty()) {
            world().log().error("Button '" + name + "': binding " + std::to_string(i) + " names no operation");
            continue;
        }
        if (!target) {
            world().log().warning("Button '" + name + "': the target of " + ops[i] + " is missing");
            continue;
        }
        world().callOperation(*target, ops[i]);
    }
    for (auto& fn : listeners) {
        // Caught for each listener separately, so one that fails does not keep the later ones from
        // running.
        try {
            fn();
        } catch (const std::exception& e) {
            world().log().exception(std::string("Button '") + name + "' listener: " + e.what());
        }
    }
}

} // namespace plat
