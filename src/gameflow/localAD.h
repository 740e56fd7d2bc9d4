// The menu's advert box: one of two pictures with its text, drawn each time the box is shown.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

namespace plat {
class Image;
class Sprite;
class Text;
} // namespace plat

class localAD : public plat::Component {
public:
    static constexpr const char* kTypeName = "localAD";
    static constexpr const char* kVideoChannelKey = "VideoChannelURL";

    plat::Ref<plat::Image> MainADimage;
    std::shared_ptr<plat::Sprite> Sprite1;
    std::shared_ptr<plat::Sprite> Sprite2;
    plat::Ref<plat::Text> TextMain;
    std::string text1;
    std::string text2;
    float MIX = 0.f;                                                        ///< the last draw, 1 to 5
    std::string VideoChannelURL = "https://www.youtube.com/@NorvessaLiner"; ///< the studio's video channel

    NV_FIELDS(MainADimage, Sprite1, Sprite2, TextMain, text1, text2, MIX, VideoChannelURL)
    NV_OPS(YouTubeOpen)

    /// Opens the studio's video channel.
    void YouTubeOpen();

protected:
    void onEnable() override;
};
