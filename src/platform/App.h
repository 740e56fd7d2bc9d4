// Application services: open a web page, quit, keep the screen awake.
#pragma once

#include <string_view>

namespace plat {

class Log;

/// Whether `url` is an address the game may hand to a browser: an http:// or https:// scheme (any case),
/// a non-empty host, and no blanks or control characters anywhere.
bool isWebAddress(std::string_view url);

/// isWebAddress(url), logging a warning that names the address when it is refused (backends call it).
bool acceptWebAddress(std::string_view url, Log& log);

class AppServices {
public:
    virtual ~AppServices() = default;

    /// Opens `url` in the user's browser; false, with a logged warning, when it is not a web address or
    /// nothing could open it.
    virtual bool openUrl(std::string_view url) = 0;
    /// Asks the frame loop to stop after the current frame.
    virtual void quit() = 0;
    /// Whether quit() was called.
    virtual bool quitRequested() const = 0;
    /// Keeps the screen from blanking while on (the window backend reads it; meaningless headless).
    virtual void setKeepAwake(bool on) = 0;
    /// The last value given to setKeepAwake (false at start).
    virtual bool keepAwake() const = 0;
};

} // namespace plat
