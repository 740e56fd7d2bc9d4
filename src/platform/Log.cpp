// Log output to standard error, a file and listeners.
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace plat {

const char* logKindName(LogKind kind) {
    switch (kind) {
    case LogKind::Info: return "Info";
    case LogKind::Warning: return "Warning";
    case LogKind::Error: return "Error";
    case LogKind::Exception: return "Exception";
    case LogKind::Assert: return "Assert";
    }
    return "Info";
}

void Log::write(LogKind kind, std::string_view message, std::string_view stackTrace) {
    std::string line(message);
    if (echo_) { std::fprintf(stderr, "[%s] %s\n", logKindName(kind), line.c_str()); }
    if (file_.is_open() && !fileFailed_) {
        file_ << '[' << logKindName(kind) << "] " << line << '\n';
        file_.flush();
        fileFailed_ = !file_;
    }
    if (recording_) recorded_.emplace_back(kind, line);
    // A listener that logs must not recurse into the listeners again.
    if (inListener_) return;
    inListener_ = true;
    auto snapshot = listeners_;
    std::string trace(stackTrace);
    for (auto& l : snapshot) {
        try {
            l.fn(line, trace, kind);
        } catch (...) {
            // A failing listener must not break logging for the others.
        }
    }
    inListener_ = false;
}

int Log::addListener(LogListener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Log::removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool Log::openFile(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::app);
    // One line straight away, so that a file that takes no writes (a full disk) is known before the run.
    file_ << "[Info] Log opened\n";
    file_.flush();
    return file_.is_open() && !file_.fail();
}

bool Log::contains(std::string_view text) const {
    return std::any_of(recorded_.begin(), recorded_.end(),
                       [&](const auto& e) { return e.second.find(text) != std::string::npos; });
}

} // namespace plat
