// Game flow: the component classes of this folder, by name, for the scene loader.
#include "gameflow/GameflowTypes.h"

#include "gameflow/AutoClose.h"
#include "gameflow/Boundry.h"
#include "gameflow/CloseButton.h"
#include "gameflow/CrashDetection.h"
#include "gameflow/DeleteSettings.h"
#include "gameflow/EasyCheck.h"
#include "gameflow/EnableOnHARD.h"
#include "gameflow/FenmarraSettings.h"
#include "gameflow/FlagColor.h"
#include "gameflow/HideButtons.h"
#include "gameflow/ICEpackLevelcontrol.h"
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/MenuControl.h"
#include "gameflow/MenuEnd.h"
#include "gameflow/MenuInfoBox.h"
#include "gameflow/MenuLoad.h"
#include "gameflow/MenuNorvessa.h"
#include "gameflow/MissionFailed.h"
#include "gameflow/MoreOptions.h"
#include "gameflow/OnScreenConsole.h"
#include "gameflow/OpenMenu.h"
#include "gameflow/PlayerNameManager.h"
#include "gameflow/RandomXZMove.h"
#include "gameflow/SCOREsettings.h"
#include "gameflow/SPAWNmines.h"
#include "gameflow/SpriteBlinker.h"
#include "gameflow/SpriteChange.h"
#include "gameflow/TOPSCORE.h"
#include "gameflow/WayPointMover.h"
#include "gameflow/localAD.h"
#include "liner/UserControl.h"
#include "platform/Components.h"
#include "platform/Reflection.h"

// Adds the game flow component classes to the registry it is given, so that the scene loader can
// find them by name. Each call needs the complete class, hence the header included for it above. A
// new component of this folder needs both its include and its line here.
void registerGameflowTypes(plat::TypeRegistry& types) {
    types.add<DeleteSettings>();
    // The race tracker looks for MenuNorvessa on its own object to learn whether the run has
    // failed; without it there, a finish is stored with no such test.
    types.add<MenuNorvessa>();
    types.add<Boundry>();
    types.add<MenuEnd>();
    types.add<MissionFailed>();
    types.add<SCOREsettings>();
    types.add<TOPSCORE>();
    types.add<PlayerNameManager>();
    types.add<WayPointMover>();
    types.add<MenuInfoBox>();
    types.add<MenuControl>();
    types.add<MenuLoad>();
    types.add<localAD>();
    types.add<AutoClose>();
    types.add<SpriteChange>();
    types.add<SpriteBlinker>();
    types.add<HideButtons>();
    types.add<OpenMenu>();
    types.add<MoreOptions>();
    types.add<CloseButton>();
    types.add<OnScreenConsole>();
    types.add<FenmarraSettings>();
    types.add<CrashDetection>();
    types.add<IcebergMaterialDistanceFade>();
    types.add<ICEpackLevelcontrol>();
    // The pack-ice control looks for FlagColor on the gate it has met; a gate without one still
    // counts but changes no flags.
    types.add<FlagColor>();
    types.add<SPAWNmines>();
    types.add<RandomXZMove>();
    types.add<EasyCheck>();
    types.add<EnableOnHARD>();
}
