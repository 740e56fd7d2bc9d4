// The liner: registers the component classes of this folder.
#pragma once

namespace plat {
class TypeRegistry;
}

void registerLinerTypes(plat::TypeRegistry& types);
