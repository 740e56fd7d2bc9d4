// Gives a sprite renderer one picture drawn from a list before its first frame.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Sprite;
class SpriteRenderer;
} // namespace plat

class RandomSprite : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomSprite";

    std::vector<std::shared_ptr<plat::Sprite>> sprites; ///< the pictures to draw from

    NV_FIELDS(sprites)

protected:
    void onStart() override;

private:
    plat::Ref<plat::SpriteRenderer> spriteRenderer;
};
