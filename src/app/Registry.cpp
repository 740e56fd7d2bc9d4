// The game's component classes by name, for the scene loader.
#include "app/Registry.h"

#include "gameflow/GameflowTypes.h"
#include "liner/LinerTypes.h"
#include "people/PeopleTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "volcano/VolcanoTypes.h"
#include "world/WorldTypes.h"

namespace app {

// Fills a type registry by handing it to one function per subsystem, the platform's classes going
// in ahead of the game's.
void registerGameTypes(plat::TypeRegistry& types) {
    registerLinerTypes(types);
    registerGameflowTypes(types);
    registerPeopleTypes(types);
    registerWorldTypes(types);
    registerVolcanoTypes(types);
}

// Callers build the world first, since the decoders come from its scene library, and register
// before loading a scene.
void registerAllTypes(plat::TypeRegistry& types, plat::AssetDecoders& assets) {
    plat::registerPlatformTypes(types, assets);
    registerGameTypes(types);
}

} // namespace app
