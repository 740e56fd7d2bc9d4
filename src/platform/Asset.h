// Shared assets (materials, meshes, clips, sprites, animations) declared once in scene data and referred to by name.
#pragma once

#include <memory>
#include <string>

namespace plat {

/// Base of every shared asset; fields hold them as std::shared_ptr<T>.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

} // namespace plat
