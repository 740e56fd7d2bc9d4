// End-of-run trigger.
#include "gameflow/MenuEnd.h"

#include "gameflow/SceneNames.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

void MenuEnd::onTriggerEnter(const plat::Contact& contact) {
    if (!Once || !(contact.compareTag("Detector") || contact.compareTag("OceanSurface"))) return;
    Once = false;
    callLater(&MenuEnd::LoadLevelMainMenu, random().range(6, 12)); // whole 6 to 11 s
    gameObject().setActive(false);                                 // the delayed call still runs on a hidden object
}

void MenuEnd::LoadLevelMainMenu() { loadScene(names::kMenuMain); }
