// Touches, mouse and the user-interface events of a frame, fed by the window backend or by scripted input.
#pragma once

#include "platform/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen; positions are pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};
    Vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
    bool pressed() const {
        return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    }
};

/// A user-interface event that names its target object (scripted runs and tests).
struct UiEvent {
    enum class Kind { Button, Joystick, Text } kind = Kind::Button;
    std::string target; ///< object name
    float value = 0.f;  ///< joystick x
    std::string text;   ///< input field text
};

/// Where a frame's input comes from (the window backend or a script); polled at the start of every frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Updates `input` for a frame that starts at `runSeconds` of real run time.
    virtual void poll(class Input& input, double runSeconds) = 0;
};

class Input {
public:
    Input();
    ~Input();
    // ---- what the game reads --------------------------------------------------------------------------
    /// Touches this frame; the mouse stands in for one touch when no finger is down.
    int touchCount() const { return static_cast<int>(effectiveTouches().size()); }
    Touch touch(int i) const;
    /// Fingers on a touch screen only: the mouse's stand-in touch does not count.
    int fingerCount() const { return static_cast<int>(touches_.size()); }
    /// The first touch, when any (pressed or just ended).
    std::optional<Touch> primaryTouch() const;
    /// A touch screen is present, or a script plays touches (so scripted input reads the same in a window).
    bool touchSupported() const { return touchSupported_ || touchScripted_; }
    bool mousePresent() const { return mousePresent_; }
    /// Mouse buttons (0 left): held, pressed this frame, released this frame.
    bool mouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[b] && !mousePrev_[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && !mouse_[b] && mousePrev_[b]; }
    Vec2 mousePosition() const { return mousePos_; }
    /// The screen in pixels.
    Vec2 screenSize() const { return screen_; }
    /// Pixels of the 1280x720 reference screen (origin top left) to screen pixels (origin bottom left).
    Vec2 fromReference(Vec2 ref) const;
    /// The user-interface events of this frame (scripted button presses, joystick values, typed text).
    const std::vector<UiEvent>& uiEvents() const { return ui_; }

    // ---- what backends, scripts and tests write -------------------------------------------------------
    void setScreenSize(Vec2 s) { screen_ = s; }
    void setTouchSupported(bool s) { touchSupported_ = s; }
    void setTouchScripted(bool s) { touchScripted_ = s; }
    void setMousePresent(bool m) { mousePresent_ = m; }
    /// Replaces this frame's touches.
    void setTouches(std::vector<Touch> t) { touches_ = std::move(t); }
    void setMouseButton(int b, bool down) {
        if (b >= 0 && b < 3) mouse_[b] = down;
    }
    void setMousePosition(Vec2 p) { mousePos_ = p; }
    void pushUiEvent(UiEvent e) { ui_.push_back(std::move(e)); }
    /// Takes a source polled at the start of every frame (several may be added).
    void addSource(std::unique_ptr<InputSource> s);
    /// Starts a frame: remembers last frame's buttons, clears last frame's events, polls the sources.
    void beginFrame(double runSeconds);

private:
    std::vector<Touch> effectiveTouches() const;
    std::vector<Touch> touches_;
    std::vector<UiEvent> ui_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    bool mouse_[3]{}, mousePrev_[3]{}, mouseSeen_[3]{};
    Vec2 mouseSeenPos_{0.f};
    bool mouseTouchDown_ = false; // the mouse's stand-in touch was down last frame
    Vec2 mousePos_{0.f}, mouseTouchPrev_{0.f};
    Vec2 screen_{1280.f, 720.f};
    bool touchSupported_ = true;
    bool touchScripted_ = false;
    bool mousePresent_ = true;
};

} // namespace plat
