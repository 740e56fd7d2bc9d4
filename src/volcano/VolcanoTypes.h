// The volcano scene: registers the component classes of this folder.
#pragma once

namespace plat {
class TypeRegistry;
}

void registerVolcanoTypes(plat::TypeRegistry& types);
