// The hide-buttons toggle.
#include "gameflow/HideButtons.h"

#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Image.h"
#include "platform/Log.h"

// DN is true while the buttons are shown; a press flips it first, then derives both picture and
// visibility from it, which keeps the two in step.
void HideButtons::onCreate() {
    DN = true;
    if (auto* image = gameObject().getComponent<plat::Image>()) image->sprite = Close;
}

void HideButtons::SwitchSprite() {
    log().info("Button Pressed");
    DN = !DN;
    if (plat::Image* image = buttonImage.get()) image->sprite = DN ? Close : Open;
    plat::show(ButtonsToHide, DN);
}
