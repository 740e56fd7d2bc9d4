// Score panel content and buttons.
#include "gameflow/SCOREsettings.h"

#include "platform/GameObject.h"
#include "platform/World.h"

using namespace plat;

void SCOREsettings::describe(ClassBuilder<SCOREsettings>& c) {
    c.field("ICEfieldbox", &SCOREsettings::ICEfieldbox)
        .field("PackICEbox", &SCOREsettings::PackICEbox)
        .field("MINEfieldbox", &SCOREsettings::MINEfieldbox)
        .op("LoadLevelRELOADsc", &SCOREsettings::LoadLevelRELOADsc)
        .op("LoadLevelMainMenusc", &SCOREsettings::LoadLevelMainMenusc);
}

void SCOREsettings::onCreate() {
    for (const auto* box : {&ICEfieldbox, &PackICEbox, &MINEfieldbox})
        if (GameObject* o = box->get()) o->setActive(false);
    const std::string& scene = world().activeSceneName();
    const Ref<GameObject>* shown = scene == "NorvessaICE1"           ? &ICEfieldbox
                                   : scene == "NorvessaICE2pack"     ? &PackICEbox
                                   : scene == "NorvessaICE1fenmarra" ? &MINEfieldbox
                                                                     : nullptr;
    if (shown)
        if (GameObject* o = shown->get()) o->setActive(true);
}

void SCOREsettings::LoadLevelRELOADsc() { world().requestLoad(world().activeSceneName()); }

void SCOREsettings::LoadLevelMainMenusc() { world().requestLoad("MenuMain"); }
