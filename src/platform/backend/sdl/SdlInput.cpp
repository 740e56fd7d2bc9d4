// SDL events to the platform's input state.
#include "platform/backend/sdl/SdlInput.h"

#include "platform/App.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace plat {

SdlInput::SdlInput(std::shared_ptr<SdlWindow> window, World& world) : window_(std::move(window)), world_(world) {}

// Window units with y down become drawable pixels with y up. In an 800x600 window with a 1600x1200
// drawable, (100, 50) scales by 2 to (200, 100) and flips to (200, 1100). A window without size
// uses a scale of 1 to avoid dividing by zero.
Vec2 SdlInput::toScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->handle(), &ww, &wh);
    float kx = ww > 0 ? screen_.x / ww : 1.f, ky = wh > 0 ? screen_.y / wh : 1.f;
    return {x * kx, screen_.y - y * ky};
}

void SdlInput::poll(Input& input, double) {
    int w = 0, h = 0;
    window_->size(w, h);
    // A window that reports no size keeps the last good one.
    if (w > 0 && h > 0) screen_ = {float(w), float(h)};
    input.setScreenSize(screen_);
    input.setTouchSupported(SDL_GetNumTouchDevices() > 0);
    input.setMousePresent(true);

    // Fingers lifted last frame are gone now; the others stand still unless an event moves them.
    std::erase_if(fingers_, [](const Finger& f) { return f.lifted; });
    // A finger whose lift was put off becomes lifted now, so this poll reports it as ended and the
    // next one erases it. Resetting last makes the delta cover this frame only.
    for (Finger& f : fingers_) f.began = false, f.last = f.position, f.lifted = f.liftNext;
    // A press and its release between two frames is seen down on one frame and up on the next.
    bool mouseDownNow[3]{};
    // Done before the events are read, so that a new press in this poll comes after the old
    // release.
    for (int b = 0; b < 3; ++b)
        if (mouseUpNext_[b]) input.setMouseButton(b, false), mouseUpNext_[b] = false;

    KeyboardText& keys = world_.renderer().keyboard();
    window_->setTextInput(keys.wanted);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: world_.app().quit(); break;
        case SDL_MOUSEMOTION:
            // SDL also turns touches into mouse events; they are skipped so that a finger does not
            // count twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.setMousePosition(toScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            input.setMousePosition(toScreen(float(e.button.x), float(e.button.y)));
            if (b < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) mouseDownNow[b] = true;
            // Down and up in one poll puts the release off; a further down cancels that and the
            // button stays held. The release of a press from an earlier poll goes through at once.
            mouseUpNext_[b] = !down && mouseDownNow[b];
            if (!mouseUpNext_[b]) input.setMouseButton(b, down);
            break;
        }
        case SDL_FINGERDOWN: {
            Finger f;
            f.sdlId = static_cast<std::int64_t>(e.tfinger.fingerId);
            f.id = nextFinger_++;
            // SDL gives finger positions as fractions of the window with y down: y 0.25 on a 720
            // high screen becomes 540.
            f.position = f.last = {e.tfinger.x * screen_.x, screen_.y - e.tfinger.y * screen_.y};
            f.began = true;
            fingers_.push_back(f);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Fingers already lifted or about to be are passed over, so an SDL id used again
            // within the poll moves only the new finger.
            for (Finger& f : fingers_)
                if (f.sdlId == static_cast<std::int64_t>(e.tfinger.fingerId) && !f.lifted && !f.liftNext) {
                    f.position = {e.tfinger.x * screen_.x, screen_.y - e.tfinger.y * screen_.y};
                    if (e.type == SDL_FINGERUP) (f.began ? f.liftNext : f.lifted) = true;
                }
            break;
        case SDL_TEXTINPUT:
            if (keys.wanted) keys.typed += e.text.text;
            break;
        case SDL_KEYDOWN:
            // Keys count only while an input field is focused, so that nothing piles up unread.
            if (!keys.wanted) break;
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                // Delete what was typed this frame first, then earlier text.
                if (!keys.typed.empty()) {
                    // Steps back over UTF-8 continuation bytes to remove a whole character: for C3
                    // A9 it moves from A9 to C3 and cuts both.
                    std::size_t i = keys.typed.size() - 1;
                    while (i > 0 && (static_cast<unsigned char>(keys.typed[i]) & 0xC0) == 0x80) --i;
                    keys.typed.resize(i);
                } else {
                    // Earlier text is not held here, so its deletions are only counted.
                    ++keys.backspaces;
                }
            } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                keys.submitted = true;
            }
            break;
        default: break;
        }
    }
    std::vector<Touch> touches;
    for (const Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.last;
        t.phase = f.began ? TouchPhase::Began
                  : f.lifted ? TouchPhase::Ended
                  : (t.deltaPosition == Vec2(0.f) ? TouchPhase::Stationary : TouchPhase::Moved);
        touches.push_back(t);
    }
    // Left alone without fingers, so that a scripted source polled before keeps its touches.
    if (!touches.empty() || hadFingers_) input.setTouches(std::move(touches));
    // Lets one empty list through after the last finger has gone, which clears the touches; later
    // polls then leave them alone.
    hadFingers_ = !fingers_.empty();
}

} // namespace plat
