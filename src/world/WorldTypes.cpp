// World and effects: the component classes of this folder, by name, for the scene loader.
#include "world/WorldTypes.h"

#include "platform/Components.h"
#include "platform/Reflection.h"
#include "world/AnimalMovementJobSystem.h"
#include "world/BallTrails.h"
#include "world/BirdFly.h"
#include "world/BlastForce.h"
#include "world/BlastRotation.h"
#include "world/ChangeMaterial.h"
#include "world/ChangePos.h"
#include "world/CheckDNight.h"
#include "world/CheckDNightmat.h"
#include "world/CheckHight.h"
#include "world/CheckPlayerDistance.h"
#include "world/CheckRot.h"
#include "world/CloudFade.h"
#include "world/ConstantSplatter.h"
#include "world/CustomGrab.h"
#include "world/DayNight.h"
#include "world/DestroyObjectTimer.h"
#include "world/DestroyStuff.h"
#include "world/DetachSmoke.h"
#include "world/DragSpeed.h"
#include "world/DynamicShaddow.h"
#include "world/FADEout.h"
#include "world/FadeSpriteIN.h"
#include "world/FlickerChildren.h"
#include "world/FlyShaddow.h"
#include "world/FollowMotion.h"
#include "world/FollowMotion2.h"
#include "world/HideMesh.h"
#include "world/InertMarkers.h"
#include "world/KeepPos.h"
#include "world/LerpPos.h"
#include "world/MovementController.h"
#include "world/OceanChecker.h"
#include "world/OceanImpactSink.h"
#include "world/OnSpawnEnable.h"
#include "world/ParentNull.h"
#include "world/ParentOther.h"
#include "world/ParitcalFall.h"
#include "world/ParticalCollisions.h"
#include "world/ParticalLookAt.h"
#include "world/ParticalSpeedAdjust.h"
#include "world/ParticleCollisionSpawner.h"
#include "world/PlanarReflectionsProbe.h"
#include "world/PlaneController.h"
#include "world/PlayAnimation.h"
#include "world/PlayConstantSound.h"
#include "world/PlayRandomAnim.h"
#include "world/PlaySoundAmount.h"
#include "world/PlaySoundAwake2.h"
#include "world/PlayWaterSplash.h"
#include "world/QualitySet.h"
#include "world/RandomEnable.h"
#include "world/RandomMesh.h"
#include "world/RandomRotate.h"
#include "world/RandomRotateStart.h"
#include "world/RandomSize.h"
#include "world/RandomSprite.h"
#include "world/RandomStartRotation.h"
#include "world/RandomStuff.h"
#include "world/ReflactionChange.h"
#include "world/RocketLaunch.h"
#include "world/SaturationLerp.h"
#include "world/ScrollSpec.h"
#include "world/ScrollTexture.h"
#include "world/ShipFollow.h"
#include "world/SimpleTurn.h"
#include "world/SinkObj.h"
#include "world/SmokeFaceCAM.h"
#include "world/SplashActivator.h"
#include "world/SplashDetect.h"
#include "world/SplashSpawn.h"
#include "world/SplashVideoInstance.h"
#include "world/SunPos.h"
#include "world/ThunderStorm.h"
#include "world/TransformFollow.h"
#include "world/VaperSpawn.h"
#include "world/WarningBell.h"
#include "world/flareAdjust.h"

// Fills the registry through which a component's type name in a scene leads to its class. `add`
// gets the class as its template argument and nothing else, so the name and the field list have to
// come from the class itself, as with the `kTypeName` and `NV_FIELDS` of `ThunderStorm` or
// `WarningBell`. The registry belongs to the caller, and no entry uses the result of another. A
// new component needs both its include and its entry here: a scene file that names an unknown type
// is refused with exit code 2.
void registerWorldTypes(plat::TypeRegistry& types) {
    // The entries use the class names exactly as they are declared, odd spellings included; a
    // corrected spelling here alone would not compile.
    types.add<ParticalLookAt>();
    types.add<AnimalMovementJobSystem>();
    types.add<BirdFly>();
    types.add<ChangePos>();
    types.add<CheckPlayerDistance>();
    types.add<CloudFade>();
    types.add<FlyShaddow>();
    types.add<FollowMotion>();
    types.add<FollowMotion2>();
    types.add<PlaneController>();
    types.add<ShipFollow>();
    types.add<SmokeFaceCAM>();
    types.add<DayNight>();
    types.add<RandomEnable>();
    types.add<RandomMesh>();
    types.add<CheckDNight>();
    types.add<CheckDNightmat>();
    types.add<ChangeMaterial>();
    types.add<FADEout>();
    types.add<SplashActivator>();
    types.add<SplashSpawn>();
    types.add<SplashDetect>();
    types.add<SplashVideoInstance>();
    types.add<OceanImpactSink>();
    types.add<OceanChecker>();
    types.add<SinkObj>();
    types.add<LerpPos>();
    types.add<CheckHight>();
    types.add<DragSpeed>();
    types.add<ParticleCollisionSpawner>();
    types.add<ParticalCollisions>();
    types.add<ConstantSplatter>();
    types.add<DynamicShaddow>();
    types.add<SaturationLerp>();
    types.add<SunPos>();
    // This class lives in the namespace `PR`, so its entry is the one that needs a qualifier.
    types.add<PR::PlanarReflectionsProbe>();
    types.add<CheckRot>();
    types.add<ReflactionChange>();
    types.add<QualitySet>();
    types.add<OnSpawnEnable>();
    types.add<RocketLaunch>();
    types.add<flareAdjust>();
    types.add<ParitcalFall>();
    // Besides its particle systems this class lists `RunLight` under `NV_OPS`. Each call to it
    // adds another chain of flashes, so binding it twice gives two chains at once.
    types.add<ThunderStorm>();
    types.add<ParticalSpeedAdjust>();
    types.add<PlayConstantSound>();
    types.add<PlaySoundAmount>();
    types.add<PlaySoundAwake2>();
    types.add<PlayWaterSplash>();
    // `sounds` is a listed field, but the audio source and the armed flag are not: the source is
    // found or added at start, and the bell begins armed whatever the scene says.
    types.add<WarningBell>();
    types.add<RandomRotate>();
    types.add<RandomRotateStart>();
    types.add<RandomSize>();
    types.add<RandomSprite>();
    types.add<RandomStartRotation>();
    types.add<RandomStuff>();
    types.add<PlayAnimation>();
    types.add<PlayRandomAnim>();
    types.add<BlastForce>();
    types.add<BlastRotation>();
    types.add<DestroyObjectTimer>();
    types.add<DestroyStuff>();
    types.add<DetachSmoke>();
    types.add<ParentNull>();
    types.add<ParentOther>();
    types.add<CustomGrab>();
    types.add<HideMesh>();
    types.add<KeepPos>();
    // This class lists fields but no operations, so a scene that binds an operation to it by name
    // is refused before it runs.
    types.add<TransformFollow>();
    types.add<SimpleTurn>();
    types.add<MovementController>();
    types.add<FadeSpriteIN>();
    types.add<FlickerChildren>();
    types.add<ScrollSpec>();
    types.add<ScrollTexture>();
    types.add<BallTrails>();
    // `ShowVape` is listed as an operation as well as being the timer's callback, so the trails
    // can also be switched on before the 40 seconds are over.
    types.add<VaperSpawn>();
    // The last three classes have no include of their own name above, so look for their
    // definitions in a header named after something else.
    types.add<RotationSet>();
    types.add<fanrotate2>();
    types.add<LensflarControl>();
}
