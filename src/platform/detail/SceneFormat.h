// Platform-internal: the JSON side of scene data, for the loader, the dump and the asset decoders of backends.
#pragma once

#include "platform/Asset.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace plat {

using Json = nlohmann::json;

/// Builds an asset from its declaration; on a bad declaration sets `error` (relative to the declaration).
using AssetDecoder = std::function<std::shared_ptr<Asset>(const Json& declaration, const std::string& sceneFolder,
                                                          std::string& error)>;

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
