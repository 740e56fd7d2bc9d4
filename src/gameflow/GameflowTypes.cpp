// Game flow: the component classes of this folder, by name, for the scene loader.
#include "gameflow/GameflowTypes.h"

#include "gameflow/Boundry.h"
#include "gameflow/DeleteSettings.h"
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/EasyCheck.h"
#include "gameflow/EnableOnHARD.h"
#include "gameflow/FlagColor.h"
#include "gameflow/ICEpackLevelcontrol.h"
#include "gameflow/RandomXZMove.h"
#include "gameflow/SPAWNmines.h"
#include "gameflow/MenuEnd.h"
#include "gameflow/MenuNorvessa.h"
#include "gameflow/MissionFailed.h"
#include "gameflow/SCOREsettings.h"
#include "gameflow/TOPSCORE.h"
#include "liner/UserControl.h"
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
    types.add<IcebergMaterialDistanceFade>();
    types.add<ICEpackLevelcontrol>();
    types.add<FlagColor>();
    types.add<SPAWNmines>();
    types.add<RandomXZMove>();
    types.add<EasyCheck>();
    types.add<EnableOnHARD>();
}
