// Fails the running test on a log line it did not expect: errors always, warnings when asked.
#pragma once

#include "platform/Log.h"

#include <string>
#include <vector>

namespace test {

/// Listens to a log from construction to destruction. Each error line (and each warning line, when
/// `warnings` is set) that no allowed text matches fails the test that is running when the watch ends.
/// A test that provokes an error on purpose allows it: `t.watch.allow("has no operation")`.
class LogWatch {
public:
    explicit LogWatch(plat::Log& log, bool warnings = false);
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    /// Lines containing `text` are expected (any number of them, including none).
    void allow(std::string text);
    /// Also fails on warning lines from now on.
    void watchWarnings(bool on) { warnings_ = on; }
    /// The unexpected lines so far, as "[Kind] text".
    const std::vector<std::string>& unexpected() const { return unexpected_; }
    /// Reports the unexpected lines as test failures now and forgets them.
    void check();

private:
    void hear(const std::string& message, plat::LogKind kind);

    plat::Log& log_;
    int listener_ = 0;
    bool warnings_;
    std::vector<std::string> allowed_;
    std::vector<std::string> unexpected_;
};

} // namespace test
