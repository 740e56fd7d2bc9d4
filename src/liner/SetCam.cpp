// The end of the plunge view.
#include "liner/SetCam.h"

#include "liner/ViewControls.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"

#include <string>

using namespace plat;

// Finds the view holder and the plunge button by name, then waits for one contact with the
// detector or the sea. That contact clears Once, hides the button, makes the view controller leave
// the action camera and switches this object off.
void SetCam::onCreate() {
    ViewControls = find("DAY NIGHT CONTROL" + std::string(35, '.'));
    PlungeButton = find("PlungeView");
}

void SetCam::onTriggerEnter(const Contact& contact) {
    if (!Once || !(contact.compareTag("Detector") || contact.compareTag("OceanSurface"))) return;
    Once = false;
    show(PlungeButton, false);
    GameObject* holder = ViewControls.get();
    if (auto* views = holder ? holder->getComponent<::ViewControls>() : nullptr) views->ExitActionCam();
    gameObject().setActive(false);
}
