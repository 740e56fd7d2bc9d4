// The liner: the component classes of this folder, by name, for the scene loader.
#include "liner/LinerTypes.h"

#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/MenuNorvessa.h"
#include "liner/AvoidanceBehavior.h"
#include "liner/Chairfloat.h"
#include "liner/CleanUpPoint.h"
#include "liner/CollisionReact.h"
#include "liner/CrackIce.h"
#include "liner/CrumpleHit.h"
#include "liner/DETECTOR.h"
#include "liner/Fanrotate.h"
#include "liner/FanrotateNeg.h"
#include "liner/HulldoorsOpen.h"
#include "liner/ICEbreak.h"
#include "liner/ICEhit.h"
#include "liner/LightsPort.h"
#include "liner/MineHit.h"
#include "liner/MovementControl.h"
#include "liner/PowerControl.h"
#include "liner/PressurePoint.h"
#include "liner/SINKcontrol.h"
#include "liner/SINKfast.h"
#include "liner/SINKfast1.h"
#include "liner/SINKsplit.h"
#include "liner/Scrapes.h"
#include "liner/SetCam.h"
#include "liner/ShipPower.h"
#include "liner/SinkSpeed.h"
#include "liner/SinkSpeed2.h"
#include "liner/Sinkspeeddown.h"
#include "liner/SmokeStackControl.h"
#include "liner/SmoothRotator.h"
#include "liner/SubIce.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "liner/ViewControls.h"
#include "liner/WaterPump.h"
#include "platform/Components.h"
#include "platform/Reflection.h"
#include "volcano/LensFlare.h"

// Adds the liner's component classes to the registry passed in, one call per class, and touches no
// other state. Each class is given as a C++ type, so its header has to be included above.
// MenuNorvessa, LensFlare and IcebergMaterialDistanceFade are included too but not added here. A
// further component class for this folder needs both an include and an add line.
void registerLinerTypes(plat::TypeRegistry& types) {
    types.add<UserControl>();
    types.add<AvoidanceBehavior>();
    types.add<TouchSpriteRotationController>();
    types.add<WaterPump>();
    types.add<PressurePoint>();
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
    types.add<SmoothRotator>();
    types.add<SetCam>();
    types.add<MovementControl>();
    // ICEhit.h only forward-declares UserControl; liner/UserControl.h above supplies the full
    // class.
    types.add<ICEhit>();
    types.add<ICEbreak>();
    types.add<Scrapes>();
    types.add<CrumpleHit>();
    types.add<SINKcontrol>();
    types.add<ShipPower>();
    // LightsPort.h only forward-declares LensFlare, which its field Flares refers to;
    // volcano/LensFlare.h above supplies it.
    types.add<LightsPort>();
    types.add<PowerControl>();
    types.add<CollisionReact>();
    types.add<CrackIce>();
    types.add<SubIce>();
    // MineHit.h likewise names MenuNorvessa only by a forward declaration, completed by
    // gameflow/MenuNorvessa.h.
    types.add<MineHit>();
    types.add<DETECTOR>();
    types.add<CleanUpPoint>();
    types.add<HulldoorsOpen>();
    types.add<Chairfloat>();
}
