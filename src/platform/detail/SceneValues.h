// Platform-internal: field values to and from JSON, shared by the scene loader and the scene dump.
#pragma once

#include "platform/Reflection.h"
#include "platform/detail/SceneFormat.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

/// What reading a value needs from its surroundings.
struct ValueReader {
    std::string where;                ///< JSON pointer of the value being read
    std::string errorWhere;           ///< set to the place of the first error
    std::vector<std::size_t> indices; ///< list positions down to the current value
    std::function<std::shared_ptr<Asset>(const std::string& name)> asset;
    /// References are resolved once everything is built.
    std::function<void(const std::vector<std::size_t>& indices, const Json& value, const std::string& where)> deferRef;
};

/// Writes `value` into `slot`; returns an error message, empty on success.
std::string readValue(const ValueType& type, void* slot, const Json& value, ValueReader& reader);

/// The JSON form of a value: numbers, text, arrays; references as the target's path or null; assets by name.
Json writeValue(const ValueType& type, const void* slot);

} // namespace plat
