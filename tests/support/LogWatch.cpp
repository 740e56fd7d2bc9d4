// The log watch of every test world.
#include "support/LogWatch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {

// Gathers log lines that match no allowed text and turns them into test failures. The listener
// added here feeds hear, which filters by kind and text; allow also forgives lines already
// gathered, and check reports the rest, at the latest on destruction.
LogWatch::LogWatch(plat::Log& log, bool warnings) : log_(log), warnings_(warnings) {
    listener_ = log_.addListener(
        [this](const std::string& message, const std::string&, plat::LogKind kind) { hear(message, kind); });
}

LogWatch::~LogWatch() {
    // The listener captures this, so it must go before the members do.
    log_.removeListener(listener_);
    check();
}

void LogWatch::allow(std::string text) {
    // Lines a fixture logged before the test could say so are forgiven too.
    std::erase_if(unexpected_, [&](const std::string& line) { return line.find(text) != std::string::npos; });
    allowed_.push_back(std::move(text));
}

void LogWatch::hear(const std::string& message, plat::LogKind kind) {
    if (kind == plat::LogKind::Info || (kind == plat::LogKind::Warning && !warnings_)) return;
    bool expected = std::any_of(allowed_.begin(), allowed_.end(),
                                [&](const std::string& a) { return message.find(a) != std::string::npos; });
    if (!expected) unexpected_.push_back(std::string("[") + plat::logKindName(kind) + "] " + message);
}

void LogWatch::check() {
    for (const std::string& line : unexpected_)
        ADD_FAILURE() << "Unexpected log line (allow it with watch.allow(...) if the test provokes it): " << line;
    // Cleared so that the destructor does not report the same lines again after an early check.
    unexpected_.clear();
}

} // namespace test
