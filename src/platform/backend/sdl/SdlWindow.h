// The SDL window and its OpenGL 3.3 core context: visible and resizable for play, or hidden off screen.
#pragma once

#include "platform/backend/gl/GlSurface.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace plat {

class SdlWindow final : public GlSurface {
public:
    /// Opens a window of width x height. `visible` false: hidden, on SDL's offscreen driver unless
    /// SDL_VIDEODRIVER names another. nullptr and a message when SDL or the GL context cannot start.
    static std::shared_ptr<SdlWindow> open(const std::string& title, int width, int height, bool visible, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void makeCurrent() override;
    /// Leaves the context current on no thread (a window opened on one thread and drawn on from another).
    void releaseCurrent();
    void size(int& width, int& height) const override;
    void present() override;
    bool visible() const override { return visible_; }
    /// The SDL window id (events name it).
    unsigned id() const;
    SDL_Window* handle() const { return window_; }
    /// Turns SDL's text-input events on or off (an input field is focused).
    void setTextInput(bool on);

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool visible_ = false;
    bool textInput_ = false;
};

} // namespace plat
