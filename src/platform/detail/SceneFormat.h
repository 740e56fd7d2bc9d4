// Platform-internal: the JSON side of scene data, for the loader, the dump and the asset decoders of backends.
#pragma once

#include "platform/Asset.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace plat {

using Json = nlohmann::json;

/// Builds an asset from its declaration; on a bad declaration sets `error` (relative to the declaration).
using AssetDecoder =
    std::function<std::shared_ptr<Asset>(const Json& declaration, const std::string& sceneFolder, std::string& error)>;

/// False, with `error` naming the first key of `j` outside `allowed`, so that a misspelt key is an error
/// rather than a silent default.
inline bool onlyKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where,
                     std::string& error) {
    for (auto& [k, v] : j.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || k == a;
        if (!known) {
            error = where + "unknown key '" + k + "'";
            return false;
        }
    }
    return true;
}

/// A JSON number that fits a float (finite, within the float range); false for anything else.
inline bool jsonFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

/// A finite JSON number.
inline bool jsonDouble(const Json& j, double& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

/// A whole JSON number within the int range (1.0 counts as whole; 1e30 and 1.5 do not).
inline bool jsonInt(const Json& j, int& out) {
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (j.is_number_unsigned()) {
        std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        std::int64_t i = j.get<std::int64_t>();
        if (i < lo || i > hi) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d || d < lo || d > hi) return false;
    out = static_cast<int>(d);
    return true;
}

class AssetDecoders {
public:
    /// Registers the decoder of asset declarations whose "type" is `type`.
    void add(std::string type, AssetDecoder d) { byType_[std::move(type)] = std::move(d); }
    const AssetDecoder* find(const std::string& type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, AssetDecoder> byType_;
};

} // namespace plat
