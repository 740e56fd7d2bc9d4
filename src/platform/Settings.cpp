// The type rules of the settings store, shared by every backend.
#include "platform/Settings.h"

#include "platform/Log.h"

namespace plat {

namespace {

// Holds the settings in an in-memory map and gives reads a strict type rule: the stored type must
// be the one asked for, or the caller's default comes back. The typed getters and setters are thin
// wrappers around the private get and set. Writes change the map first and then call a hook, so a
// backend's override already sees the new state, while load skips the hook.
template <class T> const char* typeNameOf() {
    if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else return "string";
}

} // namespace

const char* settingTypeName(const SettingValue& value) {
    return std::visit([](const auto& v) { return typeNameOf<std::decay_t<decltype(v)>>(); }, value);
}

template <class T> T SettingsStore::get(std::string_view key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // No conversion takes place: after setInt(key, 3), getFloat(key, 1.f) logs a warning and
    // returns 1, not 3.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    const char* held = settingTypeName(it->second);
    log_.warning("Settings key '" + std::string(key) + "' holds " + (held[0] == 'i' ? "an " : "a ") + held +
                 ", read as " + typeNameOf<T>());
    return def;
}

int SettingsStore::getInt(std::string_view key, int def) const { return get<int>(key, def); }

float SettingsStore::getFloat(std::string_view key, float def) const { return get<float>(key, def); }

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    return get<std::string>(key, std::string(def));
}

void SettingsStore::set(std::string_view key, SettingValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    changed(key);
}

void SettingsStore::setInt(std::string_view key, int value) { set(key, value); }

void SettingsStore::setFloat(std::string_view key, float value) { set(key, value); }

void SettingsStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key returns before the hook, so no change is reported.
    if (it == values_.end()) return;
    values_.erase(it);
    changed(key);
}

void SettingsStore::deleteAll() {
    values_.clear();
    // One call stands for the whole wipe; changed is not called for the single keys.
    clearedAll();
}

void SettingsStore::load(std::string key, SettingValue value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

} // namespace plat
