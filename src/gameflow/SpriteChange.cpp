// The menu's day/night icon.
#include "gameflow/SpriteChange.h"

#include "platform/GameObject.h"
#include "platform/Image.h"

// Shows Sun on the object's own image at creation; each switch flips DN and sets the sprite
// through buttonImage instead.
void SpriteChange::onCreate() {
    if (auto* image = gameObject().getComponent<plat::Image>()) image->sprite = Sun;
    DN = true;
}

void SpriteChange::SwitchSprite() {
    DN = !DN;
    if (plat::Image* image = buttonImage.get()) image->sprite = DN ? Sun : Moon;
}
