// The pyroclastic-flow spawner.
#include "volcano/PyroControl.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "volcano/SpentCopies.h"

using namespace plat;

// A spawn asked for before T is stored uses the object's current transform instead. Each copy is
// handed to removeWhenSpent; without a template the call only logs a warning.
void PyroControl::onStart() { T = &transform(); }

void PyroControl::SpawnNewPyro() {
    GameObject* flow = PE.get();
    Transform* at = T ? T.get() : &transform();
    if (!flow) {
        log().warning("PyroControl on " + gameObject().name() + ": no PE template set; no flow spawned");
        return;
    }
    if (GameObject* copy = instantiate(*flow, at->position(), at->rotation())) removeWhenSpent(*this, *copy);
}
