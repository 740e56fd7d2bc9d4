// Registration of the platform's physics component classes and asset kinds.
#include "platform/Collider.h"
#include "platform/Joint.h"
#include "platform/PhysicsSettings.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/Rigidbody.h"

namespace plat {

void registerPhysicsTypes(TypeRegistry& types, AssetDecoders&) {
    types.add<Rigidbody>();
    types.add<BoxCollider>();
    types.add<SphereCollider>();
    types.add<CapsuleCollider>();
    types.add<MeshCollider>();
    types.add<PlaneCollider>();
    types.add<HingeJoint>();
    types.add<ConeTwistJoint>();
    types.add<PhysicsSettings>();
}

} // namespace plat
