// Registration of the platform's own component classes and asset kinds (bodies, renderers, sources, ...).
#pragma once

namespace plat {

class TypeRegistry;
class AssetDecoders;

/// Every platform component class and asset decoder.
void registerPlatformTypes(TypeRegistry& types, AssetDecoders& assets);

// One per area, each in its own source file.
void registerPhysicsTypes(TypeRegistry& types, AssetDecoders& assets);
void registerRenderTypes(TypeRegistry& types, AssetDecoders& assets);
void registerEffectsTypes(TypeRegistry& types, AssetDecoders& assets);

} // namespace plat
