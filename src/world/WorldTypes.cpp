// World and effects: the component classes of this folder, by name, for the scene loader.
#include "world/WorldTypes.h"

#include "platform/Components.h"
#include "platform/Reflection.h"
#include "world/ChangeMaterial.h"
#include "world/CheckDNight.h"
#include "world/CheckDNightmat.h"
#include "world/DayNight.h"
#include "world/DynamicShaddow.h"
#include "world/FADEout.h"
#include "world/ParticalLookAt.h"
#include "world/RandomEnable.h"
#include "world/SplashActivator.h"

void registerWorldTypes(plat::TypeRegistry& types) {
    types.add<ParticalLookAt>();
    types.add<DayNight>();
    types.add<RandomEnable>();
    types.add<CheckDNight>();
    types.add<CheckDNightmat>();
    types.add<ChangeMaterial>();
    types.add<FADEout>();
    types.add<SplashActivator>();
    types.add<DynamicShaddow>();
}
