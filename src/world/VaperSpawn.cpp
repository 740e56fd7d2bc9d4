// Delayed vapour trails.
#include "world/VaperSpawn.h"

#include "platform/GameObject.h"
#include "platform/TrailRenderer.h"

namespace {
// Enables both trail renderers through a timed call set at start; an unset holder, or one without
// a trail, is passed over silently.
void showTrail(const plat::Ref<plat::GameObject>& holder) {
    plat::GameObject* o = holder.get();
    if (auto* trail = o ? o->getComponent<plat::TrailRenderer>() : nullptr) trail->setEnabled(true);
}
} // namespace

void VaperSpawn::onStart() { callLater(&VaperSpawn::ShowVape, 40.0); }

void VaperSpawn::ShowVape() {
    showTrail(Vap1);
    showTrail(Vap2);
}
