// The volcano scene: the component classes of this folder, by name, for the scene loader.
#include "volcano/VolcanoTypes.h"

#include "platform/Components.h"
#include "platform/Reflection.h"
#include "volcano/CheckDirection.h"
#include "volcano/DirectionRotation.h"
#include "volcano/ExplosControl.h"
#include "volcano/FacePlayer.h"
#include "volcano/FireSpred.h"
#include "volcano/GainVelocity.h"
#include "volcano/GooAray.h"
#include "volcano/GooControl.h"
#include "volcano/LavaBall.h"
#include "volcano/LavaFlow.h"
#include "volcano/LavaFlowSlow.h"
#include "volcano/LavaKiller.h"
#include "volcano/LavaLook.h"
#include "volcano/LensFlare.h"
#include "volcano/MountainDecalSpawner.h"
#include "volcano/ParticalTrigger.h"
#include "volcano/PositionChanger.h"
#include "volcano/PyroControl.h"
#include "volcano/RockControl.h"
#include "volcano/RockDetect.h"
#include "volcano/SecondSplit.h"
#include "volcano/SplashPos.h"
#include "volcano/TouchControl.h"
#include "volcano/TreeControl.h"
#include "volcano/VolcanoControl.h"
#include "volcano/VolcanoLifetime.h"

// Adds the volcano scene's component classes to the registry passed in, which is how the scene
// loader can find them by name. The function keeps no state of its own and only fills the caller's
// registry, so it has to run before a scene that uses these components is loaded. A new component
// class in this folder needs both its header in the include list and an add call here.
void registerVolcanoTypes(plat::TypeRegistry& types) {
    types.add<VolcanoControl>();
    types.add<TouchControl>();
    types.add<LensFlare>();
    types.add<PositionChanger>();
    types.add<PyroControl>();
    types.add<ExplosControl>();
    types.add<FacePlayer>();
    types.add<LavaLook>();
    types.add<ParticalTrigger>();
    types.add<LavaBall>();
    types.add<SecondSplit>();
    types.add<RockControl>();
    types.add<RockDetect>();
    types.add<GainVelocity>();
    types.add<DirectionRotation>();
    types.add<FireSpred>();
    types.add<TreeControl>();
    types.add<LavaKiller>();
    // DeletAll and HugeChunk have no include under their own names; their declarations arrive
    // through the other headers, as do those of DecalSpawner, CheckDirectionSplat and
    // CheckDirectionW below.
    types.add<DeletAll>();
    types.add<HugeChunk>();
    types.add<LavaFlow>();
    types.add<LavaFlowSlow>();
    types.add<GooAray>();
    types.add<GooControl>();
    types.add<MountainDecalSpawner>();
    types.add<DecalSpawner>();
    types.add<CheckDirection>();
    types.add<CheckDirectionSplat>();
    types.add<CheckDirectionW>();
    types.add<SplashPos>();
    types.add<VolcanoLifetime>();
}
