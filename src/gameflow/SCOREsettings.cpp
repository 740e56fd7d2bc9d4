// Score panel content and buttons.
#include "gameflow/SCOREsettings.h"

#include "gameflow/SceneNames.h"
#include "platform/GameObject.h"

using namespace plat;

// Hides the three score boxes, then shows the one whose scene name equals the active scene's; with
// no match all stay hidden. The button methods only load a scene.
void SCOREsettings::onCreate() {
    for (const auto* box : {&ICEfieldbox, &PackICEbox, &MINEfieldbox})
        if (GameObject* o = box->get()) o->setActive(false);
    const std::string& scene = activeSceneName();
    const Ref<GameObject>* shown = scene == names::kNorvessaIce1           ? &ICEfieldbox
                                   : scene == names::kNorvessaIce2Pack     ? &PackICEbox
                                   : scene == names::kNorvessaIce1Fenmarra ? &MINEfieldbox
                                                                           : nullptr;
    // Points at the field, not the object, so an unset box is skipped.
    if (shown)
        if (GameObject* o = shown->get()) o->setActive(true);
}

void SCOREsettings::LoadLevelRELOADsc() { loadScene(activeSceneName()); }

void SCOREsettings::LoadLevelMainMenusc() { loadScene(names::kMenuMain); }
