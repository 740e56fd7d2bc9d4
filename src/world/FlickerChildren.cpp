// Child sprites flicker, then stay on.
#include "world/FlickerChildren.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"

using namespace plat;

void FlickerChildren::onEnable() {
    for (GameObject* child : gameObject().children())
        if (auto* sprite = child->getComponent<SpriteRenderer>())
            startSequence(Flicker(Ref<SpriteRenderer>(sprite), random().range(0.1f, flickerDuration)));
}

Sequence FlickerChildren::Flicker(Ref<SpriteRenderer> sprite, float duration) {
    const double end = time().time() + duration;
    bool visible = true;
    while (time().time() < end) {
        SpriteRenderer* r = sprite.get();
        if (!r) co_return;
        visible = !visible;
        r->setEnabled(visible);
        // A gap of 0 still waits for the next frame, so tight bounds never spin inside one frame.
        co_await Wait{random().range(minFlickerTime, maxFlickerTime)};
    }
    if (SpriteRenderer* r = sprite.get()) r->setEnabled(true);
}
