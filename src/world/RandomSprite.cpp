// Random sprite.
#include "world/RandomSprite.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SpriteRenderer.h"

void RandomSprite::onStart() {
    spriteRenderer = gameObject().getComponent<plat::SpriteRenderer>();
    plat::SpriteRenderer* r = spriteRenderer.get();
    if (!r || sprites.empty()) return;
    // The integer draw leaves out size(), so three sprites give index 0, 1 or 2; an empty list has
    // already returned above.
    r->sprite = sprites[static_cast<std::size_t>(random().range(0, static_cast<int>(sprites.size())))];
}
