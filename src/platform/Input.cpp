// Input state of a frame, and the mouse's stand-in touch.
#include "platform/Input.h"

namespace plat {

// Holds a frame's input state and turns the mouse into a touch when there are no finger touches.
// beginFrame saves what the last frame saw before the sources write new state. The touch getters
// then derive their answer from that state on each call.
Input::Input() = default;
Input::~Input() = default;

void Input::addSource(std::unique_ptr<InputSource> s) { sources_.push_back(std::move(s)); }

void Input::beginFrame(double runSeconds) {
    // "Previous" is what the last frame saw, whenever the state was written since.
    for (int i = 0; i < 3; ++i) mousePrev_[i] = mouseSeen_[i];
    mouseTouchDown_ = mouseSeen_[0];
    mouseTouchPrev_ = mouseSeenPos_;
    ui_.clear();
    for (auto& s : sources_) s->poll(*this, runSeconds);
    for (int i = 0; i < 3; ++i) mouseSeen_[i] = mouse_[i];
    mouseSeenPos_ = mousePos_;
}

std::vector<Touch> Input::effectiveTouches() const {
    if (!touches_.empty()) return touches_;
    std::vector<Touch> out;
    // The frame of release still yields a touch, so Ended is seen for one frame; by the next,
    // mouseTouchDown_ is false too and the list is empty.
    if (mouse_[0] || mouseTouchDown_) {
        Touch t;
        t.fingerId = 0;
        t.position = mousePos_;
        t.deltaPosition = mousePos_ - mouseTouchPrev_;
        if (mouse_[0] && !mouseTouchDown_) t.phase = TouchPhase::Began;
        else if (!mouse_[0]) t.phase = TouchPhase::Ended;
        else t.phase = t.deltaPosition == Vec2(0.f) ? TouchPhase::Stationary : TouchPhase::Moved;
        out.push_back(t);
    }
    return out;
}

Touch Input::touch(int i) const {
    auto t = effectiveTouches();
    return (i >= 0 && i < static_cast<int>(t.size())) ? t[static_cast<std::size_t>(i)] : Touch{};
}

std::optional<Touch> Input::primaryTouch() const {
    auto t = effectiveTouches();
    if (t.empty()) return std::nullopt;
    return t.front();
}

Vec2 Input::fromReference(Vec2 ref) const {
    // Scales each axis on its own and flips y: on a 1920x1080 screen (640, 180) gives (960, 810).
    return {ref.x * screen_.x / 1280.f, screen_.y - ref.y * screen_.y / 720.f};
}

} // namespace plat
