// User-interface buttons: a click runs the scene's bound operations, then the listeners added in code.
#pragma once

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

/// Clicked by a touch or mouse press released over it, by a scripted "button" event, or by `click()`.
/// The scene binds operations as pairs: `clickTargets[i]` gets `clickOperations[i]` called by name.
class Button : public Component {
public:
    static constexpr const char* kTypeName = "Button";

    bool interactable = true;
    std::vector<Ref<Component>> clickTargets;
    std::vector<std::string> clickOperations;

    static void describe(ClassBuilder<Button>& c);

    /// Adds a listener; listeners run in the order added.
    void addListener(std::function<void()> fn);
    /// Removes every listener added in code (the scene's bindings stay).
    void removeAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.list.size()); }
    /// Runs the bound operations, then the listeners as they were when the click began (a listener may
    /// remove or add listeners; that takes effect from the next click). Does nothing when not interactable.
    void click();
    /// Held down by a touch right now (for drawing).
    bool pressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }

protected:
    void onCreate() override;

private:
    // Listeners belong to the object they were added on; a template instance starts without them.
    struct Listeners {
        std::vector<std::function<void()>> list;
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
    };
    Listeners listeners_;
    bool pressed_ = false;
    // Inside click(): a binding that leads back here is skipped. A copy made meanwhile is not clicking.
    struct Clicking {
        bool on = false;
        Clicking() = default;
        Clicking(const Clicking&) {}
        Clicking& operator=(const Clicking&) { return *this; }
    };
    Clicking clicking_;
};

} // namespace plat
