// The lava-flow body's drag stages and end.
#include "volcano/LavaFlow.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"

using namespace plat;

// Each stage draws a random drag within 0.2 of 3, then 2, then 1, so the body is held back less
// from 23 s and again from 35 s, until it goes at 60 s.
void LavaFlow::setDrag(float low, float high) {
    float d = random().range(low, high);
    if (Rigidbody* rb = RD.get()) rb->drag = d;
}

void LavaFlow::onStart() {
    RD = gameObject().getComponent<Rigidbody>();
    setDrag(2.8f, 3.2f);
    transform().detach();
    callLater(&LavaFlow::LowerDrag1, 23.0);
    callLater(&LavaFlow::LowerDrag2, 35.0);
    destroyObject(60.0);
}

void LavaFlow::LowerDrag1() { setDrag(1.8f, 2.2f); }
void LavaFlow::LowerDrag2() { setDrag(0.8f, 1.2f); }
