// Mine contact.
#include "liner/MineHit.h"

#include "gameflow/MenuNorvessa.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace plat;

// Fires once when a "Fcollider" meets the mine's trigger: the explosion appears at once, the model
// vanishes 0.1 s later, and LoadFAILED reports the failure through the menu controller that
// onStart looked up.
void MineHit::onStart() {
    Once = true;
    MenuControl = findComponentOn<MenuNorvessa>("TOUCH CONTROLER" + std::string(37, '.'));
}

void MineHit::onTriggerEnter(const Contact& contact) {
    if (!Once || !contact.compareTag("Fcollider")) return;
    if (GameObject* fx = MineExp.get()) instantiate(*fx, transform().position(), identityQuat());
    else log().warning("MineHit: no MineExp on " + gameObject().name());
    Once = false;
    callLater(&MineHit::LoadFAILED, 2.0);
    // The mine's own object has to stay for the LoadFAILED timer, so just the model goes here.
    if (GameObject* model = MINEAIN.get()) destroy(model, 0.1);
}

void MineHit::LoadFAILED() {
    if (MenuNorvessa* menu = MenuControl.get()) menu->MissionFailed();
    else log().warning("MineHit: no mission controller; the mission-failed panel does not show");
    destroyObject(0.1);
}
