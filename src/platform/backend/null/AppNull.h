// Application services that only record what was asked: for tests and headless runs.
#pragma once

#include "platform/App.h"

#include <string>
#include <vector>

namespace plat {

class AppNull final : public AppServices {
  public:
    explicit AppNull(Log& log) : log_(log) {}

    /// Records `url` in openedUrls when it is a web address; refuses it with a warning otherwise.
    bool openUrl(std::string_view url) override;
    void quit() override { quitRequested_ = true; }
    bool quitRequested() const override { return quitRequested_; }
    void setKeepAwake(bool on) override { keepAwake_ = on; }
    bool keepAwake() const override { return keepAwake_; }

    /// Every address accepted so far, in order.
    std::vector<std::string> openedUrls;

  private:
    Log& log_;
    bool quitRequested_ = false;
    bool keepAwake_ = false;
};

} // namespace plat
