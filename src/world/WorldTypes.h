// World and effects: registers the component classes of this folder.
#pragma once

namespace plat {
class TypeRegistry;
}

void registerWorldTypes(plat::TypeRegistry& types);
