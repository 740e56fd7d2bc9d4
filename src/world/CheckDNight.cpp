// Funnel-piece materials by the time of day.
#include "world/CheckDNight.h"

#include "gameflow/SceneNames.h"
#include "liner/SINKsplit.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/SkinnedMeshRenderer.h"
#include "world/DayNight.h"

#include <string>

using namespace plat;

// Chooses between day and night materials on each enable and puts the choice on whichever of the
// two renderers is set. Day materials are used by day, and also at night once the split marker
// reports a split. Without the day/night component, or at night without the marker, the renderers
// keep what they have.
void CheckDNight::give(const std::shared_ptr<Material>& m) {
    if (!m) return;
    if (MeshRenderer* a = Funnalbit1.get()) a->setSharedMaterial(m);
    if (SkinnedMeshRenderer* b = Funnalbit2.get()) b->setSharedMaterial(m);
}

void CheckDNight::onEnable() {
    if (activeSceneName() == names::kNorvessaIce1Fenmarra) FenmarraLevel = true;
    SHIPsplit = find(names::kSinkShipSplit);
    DAYNIGHT = find(names::kDayNightControl);
    GameObject* holder = DAYNIGHT.get();
    auto* dn = holder ? holder->getComponent<DayNight>() : nullptr;
    if (!dn) return;
    bool dayMaterials = dn->DN;
    if (!dayMaterials) {
        GameObject* marker = SHIPsplit.get();
        if (!marker) return;
        auto* split = marker->getComponent<SINKsplit>();
        dayMaterials = split && split->Split; // the lights went out with the split
    }
    if (dayMaterials) {
        give(FunnelDay);
        // Given second so that it replaces the plain material; when it is not set, the call does
        // nothing and the plain one stays.
        if (FenmarraLevel) give(FunnelDayFQ);
    } else {
        give(FunnelNight);
        if (FenmarraLevel) give(FunnelNightFQ);
    }
}
