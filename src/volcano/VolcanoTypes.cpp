// The volcano scene: the component classes of this folder, by name, for the scene loader.
#include "volcano/VolcanoTypes.h"

#include "platform/Components.h"
#include "platform/Reflection.h"
#include "volcano/LensFlare.h"
#include "volcano/TouchControl.h"
#include "volcano/VolcanoControl.h"

void registerVolcanoTypes(plat::TypeRegistry& types) {
    types.add<VolcanoControl>();
    types.add<TouchControl>();
    types.add<LensFlare>();
}
