// The game's component classes by name, for the scene loader.
#include "app/Registry.h"

#include "gameflow/Boundry.h"
#include "gameflow/DeleteSettings.h"
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/MenuEnd.h"
#include "gameflow/MenuNorvessa.h"
#include "gameflow/MissionFailed.h"
#include "gameflow/SCOREsettings.h"
#include "gameflow/TOPSCORE.h"
#include "liner/CrumpleHit.h"
#include "liner/Fanrotate.h"
#include "liner/FanrotateNeg.h"
#include "liner/ICEbreak.h"
#include "liner/ICEhit.h"
#include "liner/LightsPort.h"
#include "liner/PowerControl.h"
#include "liner/SINKcontrol.h"
#include "liner/SINKfast.h"
#include "liner/SINKfast1.h"
#include "liner/SINKsplit.h"
#include "liner/Scrapes.h"
#include "liner/ShipPower.h"
#include "liner/SinkSpeed.h"
#include "liner/SinkSpeed2.h"
#include "liner/Sinkspeeddown.h"
#include "liner/SmokeStackControl.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "liner/ViewControls.h"
#include "liner/WaterPump.h"
#include "people/LifeBoatdeploy.h"
#include "people/RopeAnchorWiggle.h"
#include "volcano/LensFlare.h"
#include "volcano/TouchControl.h"
#include "volcano/VolcanoControl.h"
#include "world/ChangeMaterial.h"
#include "world/CheckDNight.h"
#include "world/CheckDNightmat.h"
#include "world/DayNight.h"
#include "world/DynamicShaddow.h"
#include "world/FADEout.h"
#include "world/ParticalLookAt.h"
#include "world/RandomEnable.h"
#include "world/SplashActivator.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"

namespace app {

void registerGameTypes(plat::TypeRegistry& types) {
    // The liner.
    types.add<UserControl>();
    types.add<TouchSpriteRotationController>();
    types.add<WaterPump>();
    types.add<SinkSpeed>();
    types.add<Fanrotate>();
    types.add<SinkSpeed2>();
    types.add<Sinkspeeddown>();
    types.add<FanrotateNeg>();
    types.add<SINKfast1>();
    types.add<SINKfast>();
    types.add<SINKsplit>();
    types.add<SmokeStackControl>();
    types.add<ViewControls>();
    types.add<ICEhit>();
    types.add<ICEbreak>();
    types.add<Scrapes>();
    types.add<CrumpleHit>();
    types.add<SINKcontrol>();
    types.add<ShipPower>();
    types.add<LightsPort>();
    types.add<PowerControl>();
    // Game flow.
    types.add<DeleteSettings>();
    types.add<MenuNorvessa>();
    types.add<Boundry>();
    types.add<MenuEnd>();
    types.add<MissionFailed>();
    types.add<SCOREsettings>();
    types.add<TOPSCORE>();
    types.add<IcebergMaterialDistanceFade>();
    // People.
    types.add<LifeBoatdeploy>();
    types.add<RopeAnchorWiggle>();
    // World and effects.
    types.add<ParticalLookAt>();
    types.add<DayNight>();
    types.add<RandomEnable>();
    types.add<CheckDNight>();
    types.add<CheckDNightmat>();
    types.add<ChangeMaterial>();
    types.add<FADEout>();
    types.add<SplashActivator>();
    types.add<DynamicShaddow>();
    // The volcano scene.
    types.add<VolcanoControl>();
    types.add<TouchControl>();
    types.add<LensFlare>();
}

void registerAllTypes(plat::TypeRegistry& types, plat::AssetDecoders& assets) {
    plat::registerPlatformTypes(types, assets);
    registerGameTypes(types);
}

} // namespace app
