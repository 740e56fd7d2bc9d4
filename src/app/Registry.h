// Every component class the game's scenes can name.
#pragma once

namespace plat {
class TypeRegistry;
class AssetDecoders;
} // namespace plat

namespace app {

/// The platform's classes and asset kinds, then the game's own classes.
void registerAllTypes(plat::TypeRegistry& types, plat::AssetDecoders& assets);

/// The game's own component classes, subsystem by subsystem.
void registerGameTypes(plat::TypeRegistry& types);

} // namespace app
