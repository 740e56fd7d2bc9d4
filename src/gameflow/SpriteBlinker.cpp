// The sprite blinker.
#include "gameflow/SpriteBlinker.h"

#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"

using namespace plat;

// Collects the children's sprites at start, hidden, then each frame runs down either the blink
// timer or the pause timer. When the blink timer ends, the current slot starts a fade that runs on
// its own as a sequence, and the index moves on.
void SpriteBlinker::onStart() {
    childSprites.clear();
    Transform& self = transform();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        SpriteRenderer* sprite = self.child(i).gameObject().getComponent<SpriteRenderer>();
        if (sprite) sprite->color.a = 0.f;
        // Stored even when the child has no sprite, so that such a child still takes up its turn.
        childSprites.emplace_back(sprite);
    }
    blinkTimer = blinkRate;
    waitTimer = waitTimeAfterCycle;
    fadingIn = false;
}

void SpriteBlinker::onFrame() {
    // Without children there is nothing to fade (and no pass to count).
    if (childSprites.empty()) return;
    const float dt = time().deltaTime();
    if (isWaiting) {
        waitTimer -= dt;
        if (waitTimer <= 0.f) {
            isWaiting = false;
            waitTimer = waitTimeAfterCycle;
        }
        return;
    }
    blinkTimer -= dt;
    if (blinkTimer > 0.f) return;
    fadeSlot(currentChildIndex);
    blinkTimer = blinkRate;
    if (++currentChildIndex >= childSprites.size()) {
        currentChildIndex = 0;
        // The blink timer was just refilled and stands still during the pause, so by default the
        // next fade starts about 5 + 1 = 6 seconds later.
        isWaiting = true;
    }
}

void SpriteBlinker::fadeSlot(std::size_t slot) {
    if (!childSprites[slot]) return;
    startSequence(fadingIn ? fade(childSprites[slot], 0.f, 1.f) : fade(childSprites[slot], 1.f, 0.f));
    // The direction carries over between passes: three sprites go out, in, out, then in, out, in.
    fadingIn = !fadingIn;
}

Sequence SpriteBlinker::fade(Ref<SpriteRenderer> sprite, float from, float to) {
    float elapsed = 0.f;
    for (;;) {
        // Fetched again each frame, because the sprite may be destroyed while the fade is
        // suspended.
        SpriteRenderer* s = sprite.get();
        if (!s) co_return;
        elapsed += time().deltaTime();
        // A fade of no length sets its end at once.
        if (fadeDuration <= 0.f || elapsed >= fadeDuration) {
            s->color.a = to;
            co_return;
        }
        s->color.a = from + (to - from) * clamp01(elapsed / fadeDuration);
        co_await NextFrame{};
    }
}
