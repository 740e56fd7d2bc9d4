// The game's component classes by name, for the scene loader.
#include "app/Registry.h"

#include "gameflow/DeleteSettings.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"

namespace app {

void registerGameTypes(plat::TypeRegistry& types) {
    // Game flow.
    types.add<DeleteSettings>();
}

void registerAllTypes(plat::TypeRegistry& types, plat::AssetDecoders& assets) {
    plat::registerPlatformTypes(types, assets);
    registerGameTypes(types);
}

} // namespace app
