// The persistent key-value store for everything that outlives a scene (settings, names, records).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

class Log;

/// One stored value: each key holds exactly one of these types.
using SettingValue = std::variant<int, float, std::string>;

/// The store the game reads and writes by key. The values live in memory here, so every backend applies
/// the same type rules; a backend only decides how they reach disk.
class SettingsStore {
public:
    explicit SettingsStore(Log& log) : log_(log) {}
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The integer under `key`; `def` when the key is missing or holds another type (that also logs a
    /// warning).
    int getInt(std::string_view key, int def = 0) const;
    /// The float under `key`; `def` when the key is missing or holds another type (that also logs a warning).
    float getFloat(std::string_view key, float def = 0.f) const;
    /// The string under `key`; `def` when the key is missing or holds another type (that also logs a
    /// warning).
    std::string getString(std::string_view key, std::string_view def = "") const;

    /// Creates or overwrites `key` with an integer (the key's old type does not matter).
    void setInt(std::string_view key, int value);
    /// Creates or overwrites `key` with a float.
    void setFloat(std::string_view key, float value);
    /// Creates or overwrites `key` with a string.
    void setString(std::string_view key, std::string_view value);

    /// Whether `key` exists, whatever its type.
    bool hasKey(std::string_view key) const;
    /// Removes `key`; a missing key is a no-op.
    void deleteKey(std::string_view key);
    /// Removes every key.
    void deleteAll();
    /// Makes every write so far durable before it returns; failures are logged, never thrown.
    virtual void save() = 0;

protected:
    /// Puts a value read from disk into the map without reporting it as a change.
    void load(std::string key, SettingValue value);
    /// The in-memory values, sorted by key.
    const std::map<std::string, SettingValue, std::less<>>& values() const { return values_; }
    /// Called after `key` was set or deleted.
    virtual void changed(std::string_view key) {}
    /// Called after every key was removed.
    virtual void clearedAll() {}

    Log& log_;

private:
    template <class T> T get(std::string_view key, T def) const;
    void set(std::string_view key, SettingValue value);

    std::map<std::string, SettingValue, std::less<>> values_;
};

/// The name of a value's type as it appears in log lines: "int", "float" or "string".
const char* settingTypeName(const SettingValue& value);

} // namespace plat
