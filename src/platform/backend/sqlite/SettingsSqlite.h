// The settings store kept in an SQLite database file, crash-safe between saves.
#pragma once

#include "platform/Settings.h"

#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

class SettingsSqlite final : public SettingsStore {
    struct Token {
        explicit Token() = default;
    };

  public:
    /// Opens or creates the database at `path` (parent folders included) and reads every key;
    /// nullptr, with a logged error, when the file cannot be opened or is not a settings database.
    static std::unique_ptr<SettingsSqlite> open(const std::string& path, Log& log);
    /// $XDG_DATA_HOME/norvessa/settings.db, or ~/.local/share/norvessa/settings.db.
    static std::string defaultPath();

    /// Saves whatever was written since the last save, then closes the file.
    ~SettingsSqlite() override;

    /// Writes every change since the last save in one transaction; on failure the changes stay pending
    /// (and in memory) so the next save tries again.
    void save() override;

    /// Use open(): the token, private to this class, keeps a half-made store from being created elsewhere.
    SettingsSqlite(Token, std::string path, Log& log) : SettingsStore(log), path_(std::move(path)) {}

    /// The file this store was opened from.
    const std::string& path() const { return path_; }
    /// Whether the file could only be read: changes then stay in memory.
    bool readOnly() const { return readOnly_; }

  private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* s) const;
    };
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    bool init();
    bool isOurs();
    bool initReadOnly();
    bool readAll();
    bool exec(const char* sql);
    bool prepare(Stmt& stmt, const char* sql);
    bool writePending();
    void fail(const std::string& what);

    void changed(std::string_view key) override;
    void clearedAll() override;

    std::string path_;
    std::unique_ptr<sqlite3, DbCloser> db_;
    Stmt upsert_, erase_, eraseAll_, begin_, commit_, rollback_;
    // Keys changed since the last save; the database is touched only by save.
    std::set<std::string, std::less<>> pending_;
    bool clearPending_ = false;
    bool readOnly_ = false;
};

} // namespace plat
