// People: registers the component classes of this folder.
#pragma once

namespace plat {
class TypeRegistry;
}

void registerPeopleTypes(plat::TypeRegistry& types);
