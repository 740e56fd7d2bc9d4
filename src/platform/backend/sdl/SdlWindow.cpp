// SDL video start-up, the window and the GL context.
#include "platform/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace plat {

std::shared_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, bool visible, std::string& error) {
    // Off screen needs no display; SDL_VIDEODRIVER, when set, still wins.
    if (!visible && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after SDL video has started, because its destructor quits the subsystem; every
    // later failure cleans up through it.
    std::shared_ptr<SdlWindow> w(new SdlWindow());
    w->visible_ = visible;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable may have more pixels than the window has units.
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr; // the destructor quits the subsystem
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    // Waits for the display's refresh on each swap; it acts on the current context, so it follows
    // SDL_GL_MakeCurrent.
    if (visible) SDL_GL_SetSwapInterval(1);
    // SDL may start with text input on; stopping it makes the real state match textInput_, which
    // setTextInput() trusts when it skips calls.
    SDL_StopTextInput();
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // SDL counts subsystem starts, so this undoes only this window's own and others keep running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::makeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void SdlWindow::releaseCurrent() {
    // Another window's context is left current.
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
}

void SdlWindow::size(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlWindow::present() {
    if (visible_) SDL_GL_SwapWindow(window_);
}

unsigned SdlWindow::id() const { return SDL_GetWindowID(window_); }

void SdlWindow::setTextInput(bool on) {
    // The input poll calls this every frame, so only a change reaches SDL.
    if (on == textInput_) return;
    textInput_ = on;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

} // namespace plat
