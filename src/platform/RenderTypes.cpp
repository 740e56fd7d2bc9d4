// Registration of the platform's render component classes and asset kinds.
#include "platform/PlatformTypes.h"

namespace plat {

void registerRenderTypes(TypeRegistry&, AssetDecoders&) {}

} // namespace plat
