// SQLite settings: one table, every key read at open, changes written in one transaction per save.
#include "platform/backend/sqlite/SettingsSqlite.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <unistd.h>

namespace plat {

namespace {

// Stored in the type column; the numbers are part of the file format, so never renumber them.
enum StoredType : int { StoredInt = 0, StoredFloat = 1, StoredString = 2 };

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string columnText(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
}

// A path as the path part of a file: URI ("?", "#" and "%" would otherwise end or change it).
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Runs a statement that returns no rows and leaves it ready (and unbound) for the next use.
bool runOnce(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

} // namespace

void SettingsSqlite::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SettingsSqlite::StmtFinalizer::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

std::string SettingsSqlite::defaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (std::string home = homeFolder(); !home.empty()) {
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "norvessa" / "settings.db").string();
}

std::unique_ptr<SettingsSqlite> SettingsSqlite::open(const std::string& path, Log& log) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        log.error("Cannot open the settings store: no path given");
        return nullptr;
    }
    std::error_code ec;
    // A store the user may read but not write is still read: its settings and records show, nothing is kept.
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0 && ::access(path.c_str(), R_OK) == 0) {
        auto store = std::make_unique<SettingsSqlite>(Token{}, path, log);
        if (!store->initReadOnly()) {
            log.error("Cannot read the settings store " + path);
            return nullptr;
        }
        log.warning("Settings store " + path + " is read-only: settings and records are read, but nothing of this run is kept");
        return store;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        log.error("Cannot create the settings folder " + parent.string() + ": " + ec.message());
        return nullptr;
    }
    auto store = std::make_unique<SettingsSqlite>(Token{}, path, log);
    if (!store->init() || !store->readAll()) return nullptr;
    return store;
}

bool SettingsSqlite::initReadOnly() {
    readOnly_ = true;
    // A WAL database normally needs its shared-memory file next to it; where that cannot be made the file is
    // read as it stands on disk.
    for (const std::string& name : {path_, "file:" + uriPath(path_) + "?immutable=1"}) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        db_.reset(raw);
        if (rc == SQLITE_OK && readAll()) return true;
    }
    return false;
}

SettingsSqlite::~SettingsSqlite() {
    if (db_ && !readOnly_) save();
}

void SettingsSqlite::fail(const std::string& what) {
    std::string reason = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    log_.error(what + " " + path_ + ": " + reason);
}

bool SettingsSqlite::exec(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SettingsSqlite::prepare(Stmt& stmt, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    stmt.reset(raw);
    return rc == SQLITE_OK;
}

bool SettingsSqlite::init() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw); // the handle must be closed even when opening failed
    if (rc != SQLITE_OK) {
        fail("Cannot open the settings store");
        return false;
    }
    // Another copy of the game may be saving at the same moment; wait for it rather than fail.
    sqlite3_busy_timeout(db_.get(), 2000);
    if (!isOurs()) return false;
    // WAL with full syncs: a commit is on disk when it returns, and a torn write is discarded at the next
    // open. Where WAL is not available SQLite keeps its rollback journal, which is just as safe.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") ||
        !exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
              " ivalue INTEGER, fvalue REAL, svalue TEXT)")) {
        fail("Cannot open the settings store");
        return false;
    }
    if (!prepare(upsert_, "INSERT OR REPLACE INTO settings (key, type, ivalue, fvalue, svalue)"
                          " VALUES (?1, ?2, ?3, ?4, ?5)") ||
        !prepare(erase_, "DELETE FROM settings WHERE key = ?1") ||
        !prepare(eraseAll_, "DELETE FROM settings") || !prepare(begin_, "BEGIN IMMEDIATE") ||
        !prepare(commit_, "COMMIT") || !prepare(rollback_, "ROLLBACK")) {
        fail("Cannot prepare the settings store");
        return false;
    }
    return true;
}

// Only a new (empty) database or one holding our table is used; any other database is some other
// program's, and it is left exactly as it is: nothing added, its journal mode kept.
bool SettingsSqlite::isOurs() {
    Stmt tables;
    if (!prepare(tables, "SELECT count(*), coalesce(sum(lower(name) = 'settings'), 0) FROM sqlite_master"
                         " WHERE type = 'table'") ||
        sqlite3_step(tables.get()) != SQLITE_ROW) {
        fail("Cannot open the settings store");
        return false;
    }
    const bool empty = sqlite3_column_int(tables.get(), 0) == 0;
    const bool hasTable = sqlite3_column_int(tables.get(), 1) > 0;
    tables.reset();
    Stmt columns;
    if (empty || (hasTable && prepare(columns, "SELECT key, type, ivalue, fvalue, svalue FROM settings LIMIT 0")))
        return true;
    log_.error("Cannot open the settings store " + path_ + ": it is another program's database, left as it is");
    return false;
}

bool SettingsSqlite::readAll() {
    Stmt select;
    if (!prepare(select, "SELECT key, type, ivalue, svalue FROM settings")) {
        if (!readOnly_) fail("Cannot read the settings store");
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        std::string key = columnText(s, 0);
        int type = sqlite3_column_int(s, 1);
        sqlite3_int64 ivalue = sqlite3_column_int64(s, 2);
        bool hasInt = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
        if (type == StoredInt && hasInt && ivalue >= std::numeric_limits<int>::min() &&
            ivalue <= std::numeric_limits<int>::max()) {
            load(std::move(key), static_cast<int>(ivalue));
        } else if (type == StoredFloat && hasInt && ivalue >= 0 && ivalue <= 0xFFFFFFFFll) {
            load(std::move(key), std::bit_cast<float>(static_cast<std::uint32_t>(ivalue)));
        } else if (type == StoredString) {
            load(std::move(key), columnText(s, 3));
        } else {
            log_.warning("Settings key '" + key + "' has an unreadable stored value; ignored");
        }
    }
    if (rc != SQLITE_DONE) {
        if (!readOnly_) fail("Cannot read the settings store");
        return false;
    }
    return true;
}

void SettingsSqlite::changed(std::string_view key) {
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

void SettingsSqlite::clearedAll() {
    pending_.clear();
    clearPending_ = true;
}

bool SettingsSqlite::writePending() {
    if (clearPending_ && !runOnce(eraseAll_.get())) return false;
    for (const std::string& key : pending_) {
        auto it = values().find(key);
        if (it == values().end()) {
            sqlite3_bind_text64(erase_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (!runOnce(erase_.get())) return false;
            continue;
        }
        sqlite3_stmt* s = upsert_.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        const SettingValue& v = it->second;
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(s, 2, StoredInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            // The bit pattern is what is read back, so NaN and -0 survive; the REAL is for people.
            sqlite3_bind_int(s, 2, StoredFloat);
            sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
            if (!std::isnan(*f)) sqlite3_bind_double(s, 4, *f);
        } else {
            const std::string& str = std::get<std::string>(v);
            sqlite3_bind_int(s, 2, StoredString);
            sqlite3_bind_text64(s, 5, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (!runOnce(s)) return false;
    }
    return true;
}

void SettingsSqlite::save() {
    if (readOnly_ || (pending_.empty() && !clearPending_)) return;
    if (!runOnce(begin_.get())) {
        fail("Cannot save the settings to");
        return;
    }
    if (!writePending() || !runOnce(commit_.get())) {
        fail("Cannot save the settings to");
        if (!sqlite3_get_autocommit(db_.get())) runOnce(rollback_.get());
        return;
    }
    pending_.clear();
    clearPending_ = false;
}

} // namespace plat
