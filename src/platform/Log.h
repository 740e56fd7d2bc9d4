// The game's log: levels, kinds for listeners, standard error and an optional file.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// What kind of line a listener receives; info, warning and error are the game's three levels.
enum class LogKind { Info, Warning, Error, Exception, Assert };

/// A listener receives the message, a stack trace (may be empty) and the kind.
using LogListener = std::function<void(const std::string& message, const std::string& stackTrace, LogKind kind)>;

class Log {
public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Writes a line at the info level.
    void info(std::string_view message) { write(LogKind::Info, message); }
    /// Writes a line at the warning level.
    void warning(std::string_view message) { write(LogKind::Warning, message); }
    /// Writes a line at the error level.
    void error(std::string_view message) { write(LogKind::Error, message); }
    /// Writes a caught exception's text.
    void exception(std::string_view message) { write(LogKind::Exception, message); }
    /// Writes a line of any kind; every listener hears it.
    void write(LogKind kind, std::string_view message, std::string_view stackTrace = {});

    /// Adds a listener; returns an id for removeListener.
    int addListener(LogListener listener);
    /// Removes a listener added before; an unknown id is ignored.
    void removeListener(int id);

    /// Also appends every line to this file (false when it cannot be opened or written).
    bool openFile(const std::string& path);
    /// Whether a line could not be written to that file (a full disk); later lines no longer try.
    bool fileFailed() const { return fileFailed_; }
    /// Whether lines go to standard error (tests switch it off to keep output short).
    void setEcho(bool echo) { echo_ = echo; }

    /// The lines written so far, kept only while recording (tests).
    void setRecording(bool on) { recording_ = on; }
    const std::vector<std::pair<LogKind, std::string>>& recorded() const { return recorded_; }
    /// Whether a recorded line contains `text`.
    bool contains(std::string_view text) const;
    void clearRecorded() { recorded_.clear(); }

private:
    struct Entry {
        int id;
        LogListener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool echo_ = true;
    bool recording_ = false;
    bool inListener_ = false;
    bool fileFailed_ = false;
    std::vector<std::pair<LogKind, std::string>> recorded_;
    std::ofstream file_;
};

/// The text label of a kind ("Info", "Warning", ...).
const char* logKindName(LogKind kind);

} // namespace plat
