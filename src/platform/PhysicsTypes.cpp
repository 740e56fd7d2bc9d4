// Registration of the platform's physics component classes and asset kinds.
#include "platform/PlatformTypes.h"

namespace plat {

void registerPhysicsTypes(TypeRegistry&, AssetDecoders&) {}

} // namespace plat
