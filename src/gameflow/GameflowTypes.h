// Game flow: registers the component classes of this folder.
#pragma once

namespace plat {
class TypeRegistry;
}

void registerGameflowTypes(plat::TypeRegistry& types);
