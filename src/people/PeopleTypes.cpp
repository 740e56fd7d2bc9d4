// People: the component classes of this folder, by name, for the scene loader.
#include "people/PeopleTypes.h"

#include "people/LifeBoatdeploy.h"
#include "people/RopeAnchorWiggle.h"
#include "platform/Components.h"
#include "platform/Reflection.h"

void registerPeopleTypes(plat::TypeRegistry& types) {
    types.add<LifeBoatdeploy>();
    types.add<RopeAnchorWiggle>();
}
