// Scripted sink: single dip or bobbing sequence.
#include "liner/SinkSpeed2.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

using namespace plat;

// Moves the object by one of two scripts, chosen by MoveALL. The dip raises Sinkspeed step by
// step, hands over from onoff to onoff2 and lowers it again until both flags are off. The bobbing
// sequence moves nothing itself: it writes Sinkspeed and Adustmentspeed at set times, and the
// physics step reads them.
void SinkSpeed2::onStart() {
    if (MoveALL) {
        startSequence(SinkBobbing());
        return;
    }
    onoff = true;
    onoff2 = false;
}

void SinkSpeed2::onPhysicsStep() {
    const float dt = time().deltaTime();
    Transform& t = transform();
    if (MoveALL) {
        t.translate({0.f, -Sinkspeed * dt, 0.f}, Space::Self);
        // An Adustmentspeed of 4 gives a drift of 0.1 units per second (4 / 40).
        t.translate({0.f, 0.f, -Adustmentspeed / 40.f * dt}, Space::Self);
        return;
    }
    if (onoff) {
        // The change is per step, not per second, so the dip's length depends on the physics rate:
        // from rest, about 200 steps up to 0.2, then about 500 steps down at 0.0004 each.
        Sinkspeed += 0.001f;
        if (Sinkspeed >= 0.2f) {
            onoff = false;
            onoff2 = true;
        }
        t.translate({0.f, -Sinkspeed * dt, 0.f}, Space::Self);
    }
    // The step that ends the rise already starts the fall (and so moves twice).
    if (onoff2) {
        Sinkspeed -= 4e-4f;
        if (Sinkspeed <= 0.f) onoff = onoff2 = false;
        t.translate({0.f, -Sinkspeed * dt, 0.f}, Space::Self);
    }
}

Sequence SinkSpeed2::SinkBobbing() {
    Sinkspeed = 0.05f;
    Adustmentspeed = 1.f;
    co_await Wait{1};
    Adustmentspeed = 2.f;
    co_await Wait{2};
    Adustmentspeed = 3.f;
    co_await Wait{2};
    co_await Wait{2};
    Adustmentspeed = 4.f;
    co_await Wait{1};
    log().info("BOB");
    co_await Wait{1};
    co_await Wait{1};
    Adustmentspeed = 5.f;
    co_await Wait{0.6};
    co_await Wait{5};
    Sinkspeed = 0.02f;
    co_await Wait{12};
    Sinkspeed = 0.01f;
    Adustmentspeed = 4.f;
    co_await Wait{1};
    Sinkspeed = 0.01f;
    Adustmentspeed = 3.f;
    co_await Wait{1};
    Sinkspeed = 0.03f;
    Adustmentspeed = 2.f;
    co_await Wait{0.6};
    // The closing ramp: each speed held 0.6 s, the last one kept.
    for (float s : {0.05f, 0.08f, 0.1f, 0.14f, 0.18f, 0.22f}) {
        Sinkspeed = s;
        co_await Wait{0.6};
    }
    Sinkspeed = 0.25f;
}
