// Wash material by the time of day.
#include "world/CheckDNightmat.h"

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/World.h"
#include "world/DayNight.h"

#include <string>

using namespace plat;

void CheckDNightmat::describe(ClassBuilder<CheckDNightmat>& c) {
    c.field("DAYNIGHT", &CheckDNightmat::DAYNIGHT)
        .field("WashMain", &CheckDNightmat::WashMain)
        .field("WASHday", &CheckDNightmat::WASHday)
        .field("WASHnight", &CheckDNightmat::WASHnight);
}

void CheckDNightmat::onStart() {
    DAYNIGHT = world().find("DAY NIGHT CONTROL" + std::string(35, '.'));
    GameObject* holder = DAYNIGHT.get();
    auto* dn = holder ? holder->getComponent<DayNight>() : nullptr;
    SkinnedMeshRenderer* wash = WashMain.get();
    if (!dn || !wash) return;
    const auto& m = dn->DN ? WASHday : WASHnight;
    if (m) wash->setSharedMaterial(m);
}
