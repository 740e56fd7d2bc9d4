// Game flow: the component classes of this folder, by name, for the scene loader.
#include "gameflow/GameflowTypes.h"

#include "gameflow/Boundry.h"
#include "gameflow/DeleteSettings.h"
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/MenuEnd.h"
#include "gameflow/MenuNorvessa.h"
#include "gameflow/MissionFailed.h"
#include "gameflow/PlayerNameManager.h"
#include "gameflow/SCOREsettings.h"
#include "gameflow/TOPSCORE.h"
#include "platform/Components.h"
#include "platform/Reflection.h"

void registerGameflowTypes(plat::TypeRegistry& types) {
    types.add<DeleteSettings>();
    types.add<MenuNorvessa>();
    types.add<Boundry>();
    types.add<MenuEnd>();
    types.add<MissionFailed>();
    types.add<SCOREsettings>();
    types.add<TOPSCORE>();
    types.add<PlayerNameManager>();
    types.add<IcebergMaterialDistanceFade>();
}
