// A settings store that keeps its values in memory only: for tests and headless runs.
#pragma once

#include "platform/Settings.h"

namespace plat {

class SettingsMemory final : public SettingsStore {
  public:
    explicit SettingsMemory(Log& log) : SettingsStore(log) {}

    /// Nothing to write: the values live as long as the store.
    void save() override {}
};

} // namespace plat
