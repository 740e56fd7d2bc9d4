// A toggle button that shows or hides a set of buttons, with an open and a close picture.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Image;
class Sprite;
} // namespace plat

class HideButtons : public plat::Component {
public:
    static constexpr const char* kTypeName = "HideButtons";

    std::shared_ptr<plat::Sprite> Close;
    std::shared_ptr<plat::Sprite> Open;
    plat::Ref<plat::Image> buttonImage;
    bool DN = false; ///< the buttons are shown
    std::vector<plat::Ref<plat::GameObject>> ButtonsToHide;

    NV_FIELDS(Close, Open, buttonImage, DN, ButtonsToHide)
    NV_OPS(SwitchSprite)

    /// Hides or shows the buttons.
    void SwitchSprite();

protected:
    void onCreate() override;
};
