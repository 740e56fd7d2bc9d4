// All platform component classes and asset kinds.
#include "platform/PlatformTypes.h"

namespace plat {

void registerPlatformTypes(TypeRegistry& types, AssetDecoders& assets) {
    registerPhysicsTypes(types, assets);
    registerRenderTypes(types, assets);
    registerEffectsTypes(types, assets);
}

} // namespace plat
