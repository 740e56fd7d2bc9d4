// People: the component classes of this folder, by name, for the scene loader.
#include "people/PeopleTypes.h"

#include "people/AgentPath.h"
#include "people/BoatBuoyancyFixedWater.h"
#include "people/CROUDTriggers.h"
#include "people/CROWDcontrols.h"
#include "people/CrowdAgent.h"
#include "people/DoorControl.h"
#include "people/FindDoor.h"
#include "people/HipUprightFollowParent.h"
#include "people/HitWater.h"
#include "people/LifeBoatOnWater.h"
#include "people/LifeBoatdeploy.h"
#include "people/MANcontrol.h"
#include "people/ManDrag.h"
#include "people/PassangerMove.h"
#include "people/PeopleTest.h"
#include "people/RagdollOnTrigger.h"
#include "people/RagdollStarter.h"
#include "people/RandomSkin.h"
#include "people/RopeAnchorWiggle.h"
#include "people/RopeControl.h"
#include "people/RopeVerletLine.h"
#include "people/SmartCurvedMover.h"
#include "people/SpawnLifeBoat.h"
#include "people/SubLifeBoatControl.h"
#include "people/Swimmer.h"
#include "people/TriggerParent.h"
#include "people/lifeBoatAutoDeply.h"
#include "platform/Components.h"
#include "platform/Reflection.h"

// Hands the component classes of this folder to the registry, one add call per class, with the
// class itself as the template argument. Nothing here registers a class by itself, so a new
// component needs both its include above and its own add line below. The mesh-and-bone transfer
// has no entry because it is a free function and not a component. The spelling of each class is
// kept as declared, so CROUDTriggers and CROWDcontrols are two separate entries.
void registerPeopleTypes(plat::TypeRegistry& types) {
    types.add<AgentPath>();
    types.add<CROUDTriggers>();
    types.add<CROWDcontrols>();
    types.add<CrowdAgent>();
    types.add<DoorControl>();
    types.add<FindDoor>();
    types.add<MANcontrol>();
    types.add<PassangerMove>();
    types.add<PeopleTest>();
    types.add<RandomSkin>();
    types.add<TriggerParent>();
    types.add<LifeBoatdeploy>();
    types.add<RopeAnchorWiggle>();
    types.add<BoatBuoyancyFixedWater>();
    types.add<HipUprightFollowParent>();
    types.add<HitWater>();
    types.add<LifeBoatOnWater>();
    types.add<ManDrag>();
    types.add<RagdollOnTrigger>();
    types.add<RagdollStarter>();
    types.add<RopeControl>();
    types.add<RopeVerletLine>();
    types.add<Swimmer>();
    types.add<SmartCurvedMover>();
    types.add<SpawnLifeBoat>();
    types.add<SubLifeBoatControl>();
    types.add<lifeBoatAutoDeply>();
}
