// Wash material by the time of day.
#include "world/CheckDNightmat.h"

#include "gameflow/SceneNames.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/SkinnedMeshRenderer.h"
#include "world/DayNight.h"

#include <string>

using namespace plat;

// Reads the day/night flag once at start and assigns the matching material. A missing controller,
// renderer or material leaves the mesh as it was, and later changes of the flag are not followed.
void CheckDNightmat::onStart() {
    DAYNIGHT = find(names::kDayNightControl);
    GameObject* holder = DAYNIGHT.get();
    auto* dn = holder ? holder->getComponent<DayNight>() : nullptr;
    SkinnedMeshRenderer* wash = WashMain.get();
    if (!dn || !wash) return;
    const auto& m = dn->DN ? WASHday : WASHnight;
    if (m) wash->setSharedMaterial(m);
}
