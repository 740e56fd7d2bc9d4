// Sprite fade.
#include "world/FadeSpriteIN.h"

#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"

using namespace plat;

// Collects the sprites to fade, falling back on its own, and lowers their alpha together in one
// sequence, which isn't started when there are none.
void FadeSpriteIN::onStart() {
    if (Scrapes.empty())
        if (auto* own = gameObject().getComponent<SpriteRenderer>()) Scrapes = {Ref<SpriteRenderer>(own)};
    if (!Scrapes.empty()) startSequence(Fade());
}

Sequence FadeSpriteIN::Fade() {
    setAlpha(1.f);
    // With a fadeDuration of 3, 1.5 s elapsed gives alpha 0.5; a duration of 0 skips the loop and
    // the division.
    for (float elapsed = 0.f; elapsed < fadeDuration;) {
        elapsed += time().deltaTime();
        setAlpha(clamp01(1.f - elapsed / fadeDuration));
        co_await NextFrame{};
    }
    setAlpha(0.f);
}

void FadeSpriteIN::setAlpha(float a) {
    forEachLive(Scrapes, [a](SpriteRenderer& r) { r.color.a = a; });
}
