// The menu's day/night icon: shows the sun or the moon and flips with each switch.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Image;
class Sprite;
} // namespace plat

class SpriteChange : public plat::Component {
public:
    static constexpr const char* kTypeName = "SpriteChange";

    std::shared_ptr<plat::Sprite> Sun;
    std::shared_ptr<plat::Sprite> Moon;
    plat::Ref<plat::Image> buttonImage;
    bool DN = false; ///< the sun is shown

    NV_FIELDS(Sun, Moon, buttonImage, DN)
    NV_OPS(SwitchSprite)

    /// Flips between the sun and the moon.
    void SwitchSprite();

protected:
    void onCreate() override;
};
