// Difficulty icon.
#include "gameflow/EasyCheck.h"

#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Settings.h"

// Picks the icon at start from the stored difficulty, and destroys its object outside the three
// scenes named here.
void EasyCheck::onStart() {
    const std::string& scene = activeSceneName();
    if (scene != "NorvessaICE1" && scene != "NorvessaICE1fenmarra" && scene != "NorvessaICE2pack") {
        destroyObject();
        return;
    }
    auto* image = gameObject().getComponent<plat::Image>();
    if (!image) return;
    const std::string difficulty = settings().getString(keys::Difficulty);
    // A value that is neither Hard nor Easy leaves the picture the image already has.
    if (difficulty == keys::Hard) image->sprite = HardIcon;
    else if (difficulty == keys::Easy) image->sprite = EasyIcon;
}
