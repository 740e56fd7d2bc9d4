// Application services on a POSIX desktop: web pages go to xdg-open, started without a shell.
#pragma once

#include "platform/App.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace plat {

class AppPosix final : public AppServices {
  public:
    /// `opener` is the program handed each address as its one argument; found on PATH unless it holds a '/'.
    explicit AppPosix(Log& log, std::string opener = "xdg-open") : log_(log), opener_(std::move(opener)) {}
    /// Collects openers that have ended; one still running is left to the system when the game exits.
    ~AppPosix() override;
    AppPosix(const AppPosix&) = delete;
    AppPosix& operator=(const AppPosix&) = delete;

    /// Starts the opener on `url` and returns at once; false, with a warning, when the address is refused
    /// or the opener cannot be started.
    bool openUrl(std::string_view url) override;
    void quit() override { quitRequested_ = true; }
    bool quitRequested() const override { return quitRequested_; }
    void setKeepAwake(bool on) override { keepAwake_ = on; }
    bool keepAwake() const override { return keepAwake_; }

    /// Collects openers that have ended, logging those that failed; never blocks.
    void reapOpeners();
    /// Blocks until every started opener has ended and is collected (tests, orderly shutdown).
    void waitForOpeners();
    /// Openers started and not yet collected.
    std::size_t runningOpeners() const { return children_.size(); }

  private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    void report(const Child& child, int status);
    void reap(bool block);

    Log& log_;
    std::string opener_;
    std::vector<Child> children_;
    bool quitRequested_ = false;
    bool keepAwake_ = false;
};

} // namespace plat
