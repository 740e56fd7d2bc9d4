// The difficulty icon of the challenge scenes: shows the easy or hard picture; elsewhere it removes itself.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Sprite;
}

class EasyCheck : public plat::Component {
public:
    static constexpr const char* kTypeName = "EasyCheck";

    std::shared_ptr<plat::Sprite> EasyIcon;
    std::shared_ptr<plat::Sprite> HardIcon;

    NV_FIELDS(EasyIcon, HardIcon)

protected:
    void onStart() override;
};
