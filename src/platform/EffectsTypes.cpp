// Registration of the platform's effects component classes and asset kinds.
#include "platform/PlatformTypes.h"

namespace plat {

void registerEffectsTypes(TypeRegistry&, AssetDecoders&) {}

} // namespace plat
