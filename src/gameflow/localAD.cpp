// The menu's advert box.
#include "gameflow/localAD.h"

#include "platform/App.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Text.h"

void localAD::onEnable() {
    MIX = static_cast<float>(random().range(1, 6)); // 1 to 5: three showings in five the first pair
    const bool first = MIX <= 3.f;
    if (plat::Image* image = MainADimage.get()) image->sprite = first ? Sprite1 : Sprite2;
    if (plat::Text* text = TextMain.get()) text->text = first ? text1 : text2;
}

void localAD::YouTubeOpen() { app().openUrl(settings().getString(kVideoChannelKey, VideoChannelURL)); }
