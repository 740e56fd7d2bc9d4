// The volcano scene: the component classes of this folder, by name, for the scene loader.
#include "volcano/VolcanoTypes.h"

#include "volcano/ExplosControl.h"
#include "volcano/FacePlayer.h"
#include "volcano/LavaLook.h"
#include "volcano/LensFlare.h"
#include "volcano/ParticalTrigger.h"
#include "volcano/PositionChanger.h"
#include "volcano/PyroControl.h"
#include "volcano/TouchControl.h"
#include "volcano/VolcanoControl.h"
#include "platform/Components.h"
#include "platform/Reflection.h"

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
}
