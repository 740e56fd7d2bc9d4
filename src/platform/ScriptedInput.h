// Scripted input for headless runs and tests: taps, swipes, holds, button presses, joystick values, typed text.
#pragma once

#include "platform/Input.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class ScriptedInput final : public InputSource {
public:
    struct Event {
        enum class Kind { Tap, Swipe, Hold, Button, Joystick, Text } kind = Kind::Tap;
        double at = 0;           ///< seconds of run time
        Vec2 from{0.f}, to{0.f}; ///< reference-screen pixels, origin top left
        double seconds = 0;
        std::string target; ///< button, joystick or field object name
        float value = 0.f;
        std::string text;
    };

    explicit ScriptedInput(std::vector<Event> events);
    /// Reads {"events": [...]}; on a bad file returns nullptr and a message naming the file and the place.
    static std::unique_ptr<ScriptedInput> fromFile(const std::string& path, std::string& error);
    static std::unique_ptr<ScriptedInput> fromText(const std::string& text, const std::string& label,
                                                   std::string& error);

    void poll(Input& input, double runSeconds) override;

private:
    struct Active {
        std::size_t event;
        int finger;
        bool ended = false;
        Vec2 last{0.f};
    };
    std::vector<Event> events_; ///< sorted by time
    std::size_t next_ = 0;      ///< the first event not yet fired
    std::vector<Active> active_;
    int nextFinger_ = 0;
};

} // namespace plat
