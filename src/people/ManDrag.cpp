// The falling body's drag ramp and tumble.
#include "people/ManDrag.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

using namespace plat;

// Draws the random push and tumble once, then lowers the drag and rewrites the spin each frame
// until the ramp is over. Without a body the frame loop returns at once.
void ManDrag::onStart() {
    RandomV = random().range(0.01f, 0.02f);
    RandomF = random().range(-2.f, 2.f);
    rb = gameObject().getComponent<Rigidbody>();
    Rigidbody* body = rb.get();
    if (body) body->drag = startDamping;
    if (!ADDforce) return;
    if (body) body->setVelocity(transform().forward() * (RandomV * 4.f));
    GameObject* hull = find("NorvessaHULL");
    MidPoint = hull ? &hull->transform() : nullptr;
    // Without the hull there is no side to spin away from.
    if (Transform* mid = MidPoint.get()) Direction = transform().position().x > mid->position().x ? -2 : 2;
    else Direction = 0;
}

void ManDrag::onFrame() {
    Rigidbody* body = rb.get();
    if (!body) return;
    if (timer_ < duration) {
        timer_ += time().deltaTime();
        // Linear in time: with the defaults, 1 s into the 2 s ramp gives 3 + (0.9 - 3) * 0.5 =
        // 1.95.
        body->drag = startDamping + (endDamping - startDamping) * clamp01(timer_ / duration);
    } else {
        // The spin below is still written in this last frame.
        setEnabled(false);
    }
    body->setAngularVelocity(Vec3(RandomF, 0.5f * RandomF, static_cast<float>(Direction)));
}
